# Test package: an entry "../evil.txt"
include(${CMAKE_SOURCE_DIR}/tests/e2e/packages/common.cmake)
set(PKG_APP_NAME "Evildots")
set(PKG_PAYLOAD_ZIP ${CMAKE_CURRENT_LIST_DIR}/program.zip)
