# A test package that allows both install types, reusing the sample's payload.
include(${CMAKE_SOURCE_DIR}/packages/quillfetch/package.cmake)
set(PKG_APP_NAME "Bothtypes")
set(PKG_APP_FULL_NAME "Bothtypes Test App")
set(PKG_INSTALL_SUPPORT Both)
set(PKG_PAYLOAD_DIR ${CMAKE_SOURCE_DIR}/packages/quillfetch/payload)
set(PKG_PAYLOAD_TARGETS quillfetch_Quillrun)
set(PKG_LOGO ${CMAKE_SOURCE_DIR}/packages/quillfetch/logo.png)
set(PKG_LICENSE ${CMAKE_SOURCE_DIR}/packages/quillfetch/license.txt)
