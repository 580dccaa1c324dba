# The packer preset: the cross build of the stub and the uninstaller, driven from the native
# build, so that `cmake --build --preset packer` fills dist/packer/ from a fresh clone.
include(ExternalProject)
set(stubs ${CMAKE_BINARY_DIR}/stubs)
set(launchers)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND launchers -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
                        -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(packer_stubs
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${stubs}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
             -DTAV_STUBS_ONLY=ON -DTAV_DIST_DIR=${TAV_DIST_DIR} ${launchers}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${stubs} --target Setup Uninstall
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
add_dependencies(tavpack packer_stubs)
