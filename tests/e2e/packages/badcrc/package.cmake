# Test package: an entry whose data does not match its CRC
include(${CMAKE_SOURCE_DIR}/tests/e2e/packages/common.cmake)
set(PKG_APP_NAME "Badcrc")
set(PKG_PAYLOAD_ZIP ${CMAKE_CURRENT_LIST_DIR}/program.zip)
