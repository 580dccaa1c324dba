# Test package: an archive cut in half
include(${CMAKE_SOURCE_DIR}/tests/e2e/packages/common.cmake)
set(PKG_APP_NAME "Truncated")
set(PKG_PAYLOAD_ZIP ${CMAKE_CURRENT_LIST_DIR}/program.zip)
