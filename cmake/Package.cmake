# Turns a package folder into <AppName>Setup.exe by a call of the packer (tavpack), the one way
# an installer is made; the build only gathers the package's files first.
#
# A package folder holds package.ini, payload/ and optionally logo.png, license.txt, cover.png, icon.ico,
# and a CMakeLists.txt that builds payload programs from source and lists their targets in
# PKG_PAYLOAD_TARGETS (set with PARENT_SCOPE); they join the payload's top folder.
#
# tav_add_package(<dir> [TEST_ONLY] [NAME <name>] [LIKE <dir>] [PAYLOAD_TARGETS <targets>...])
#   NAME: the executable is <name>Setup.exe (a second installer of the same application);
#   LIKE: the logo, licence, cover and payload of that package folder where <dir> has none; a
#   program.zip in <dir> is packed as it is (tests of the installer's own archive checks).
#
# Two installers come out: the release one in TAV_DIST_DIR from the release stub, and one from
# the stub with the test hooks in TAV_TEST_BIN_DIR for the end-to-end tests.

set(TAV_MANIFEST "${CMAKE_SOURCE_DIR}/resources/app.manifest")
file(WRITE ${CMAKE_BINARY_DIR}/manifest.rc "1 24 \"${TAV_MANIFEST}\"\n")
set(TAV_MANIFEST_RC ${CMAKE_BINARY_DIR}/manifest.rc)

# The packer the build runs: a native build of it (the cross build cannot run its own).
function(tav_host_packer)
  include(ExternalProject)
  set(dir ${CMAKE_BINARY_DIR}/host-packer)
  set(launchers)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND launchers -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
                          -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
  endif()
  ExternalProject_Add(host_packer
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS -DTAV_PACKER_ONLY=ON -DCMAKE_BUILD_TYPE=Release ${launchers}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${dir} --target tavpack
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${dir}/pack/tavpack
    USES_TERMINAL_BUILD ON)
  set(TAV_HOST_TAVPACK ${dir}/pack/tavpack PARENT_SCOPE)
endfunction()

function(tav_add_package dir)
  cmake_parse_arguments(ARG "TEST_ONLY" "NAME;LIKE" "PAYLOAD_TARGETS" ${ARGN})
  file(STRINGS ${dir}/package.ini app_line REGEX "^[ \t]*APP_NAME[ \t]*=")
  string(REGEX REPLACE "^[^=]*=[ \t\"]*([^\"]*)[ \t\"]*$" "\\1" name "${app_line}")
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  set(out ${CMAKE_BINARY_DIR}/packages/${name})
  set(PKG_PAYLOAD_TARGETS ${ARG_PAYLOAD_TARGETS})
  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir} ${out}/build)
  endif()

  set(sources ${dir})
  if(ARG_LIKE)
    list(APPEND sources ${ARG_LIKE})
  endif()
  set(pack_args)
  if(EXISTS ${dir}/program.zip)
    set(pack_args --payload-archive ${dir}/program.zip)
  endif()
  set(inputs ${dir}/package.ini)
  foreach(src ${sources})
    file(GLOB_RECURSE files ${src}/payload/* ${src}/*.png ${src}/license.txt ${src}/license.*.txt ${src}/icon.ico)
    list(APPEND inputs ${files})
  endforeach()
  set(target_files)
  foreach(t ${PKG_PAYLOAD_TARGETS})
    list(APPEND target_files $<TARGET_FILE:${t}>)
  endforeach()
  string(REPLACE ";" "|" sources_arg "${sources}")
  string(REPLACE ";" "|" targets_arg "${target_files}")

  set(variants release test)
  if(ARG_TEST_ONLY)
    set(variants test)
  endif()
  foreach(variant ${variants})
    if(variant STREQUAL "release")
      set(dest ${TAV_DIST_DIR})
      set(stub Setup)
      set(uninstaller Uninstall)
    else()
      set(dest ${TAV_TEST_BIN_DIR})
      set(stub Setup_test)
      set(uninstaller Uninstall_test)
    endif()
    add_custom_command(OUTPUT ${dest}/${name}Setup.exe
      # One staging folder per variant: the two are packed at the same time.
      COMMAND ${CMAKE_COMMAND} "-DSOURCES=${sources_arg}" "-DTARGET_FILES=${targets_arg}" -DOUT=${out}/${variant}
              -P ${CMAKE_SOURCE_DIR}/cmake/StagePackage.cmake
      COMMAND ${TAV_HOST_TAVPACK} ${out}/${variant} -o ${dest}/${name}Setup.exe ${pack_args}
              --stub $<TARGET_FILE:${stub}> --uninstaller $<TARGET_FILE:${uninstaller}>
      DEPENDS ${inputs} ${PKG_PAYLOAD_TARGETS} ${stub} ${uninstaller} host_packer ${TAV_HOST_TAVPACK}
              ${CMAKE_SOURCE_DIR}/cmake/StagePackage.cmake
      COMMENT "Packing ${name}Setup.exe (${variant})"
      VERBATIM)
    if(variant STREQUAL "release")
      add_custom_target(${name}Setup ALL DEPENDS ${dest}/${name}Setup.exe)
    else()
      add_custom_target(${name}Setup_test ALL DEPENDS ${dest}/${name}Setup.exe)
    endif()
  endforeach()
endfunction()

# A shipped program: the whole program optimised at link time when TAV_LTO is on (see the top
# CMakeLists.txt), its own sources compiled for it too.
function(tav_link_time_optimised target)
  if(TAV_LTO_ACTIVE)
    target_compile_options(${target} PRIVATE -flto)
    # One partition: GCC 12 for this target fails inside its optimiser when it splits the
    # program, and the program is small enough for one job anyway.
    target_link_options(${target} PRIVATE -flto -flto-partition=one)
  endif()
endfunction()

# A window program with a wWinMain entry point. It enters through shared/SystemLibraries.cpp,
# which narrows where libraries load from before the runtime starts.
function(tav_gui_program target)
  target_link_options(${target} PRIVATE -municode -Wl,--entry=TavProgramEntry)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/shared/QuietTerminate.cpp
                                   ${CMAKE_SOURCE_DIR}/shared/SystemLibraries.cpp)
endfunction()
