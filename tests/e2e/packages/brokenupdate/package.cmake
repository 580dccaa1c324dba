# Test package: a later version of the sample whose payload has a damaged entry near its end
include(${CMAKE_SOURCE_DIR}/tests/e2e/packages/common.cmake)
set(PKG_TARGET_NAME "Brokenupdate")
set(PKG_VERSION "1.3.0.0")
set(PKG_PAYLOAD_ZIP ${CMAKE_CURRENT_LIST_DIR}/program.zip)
