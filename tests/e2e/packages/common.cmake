# What the test packages share: the sample's identity and files, another name each.
include(${CMAKE_SOURCE_DIR}/packages/quillfetch/package.cmake)
set(PKG_LOGO ${CMAKE_SOURCE_DIR}/packages/quillfetch/logo.png)
set(PKG_LICENSE ${CMAKE_SOURCE_DIR}/packages/quillfetch/license.txt)
set(PKG_COVER ${CMAKE_SOURCE_DIR}/packages/quillfetch/cover.png)
