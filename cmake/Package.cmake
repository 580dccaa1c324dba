# Turns a package folder into <AppName>Setup.exe.
#
# A package folder holds:
#   package.cmake   the configuration values (PKG_* variables, see packages/quillfetch)
#   payload/        the files to install, with their folders (may be empty)
#   CMakeLists.txt  optional: builds payload programs and lists their targets in
#                   PKG_PAYLOAD_TARGETS (set with PARENT_SCOPE); they join the payload's top folder
#   logo.png, license.txt, cover.png (the tall picture at the wizard's left; optional)
# package.cmake may set PKG_TARGET_NAME (the executable is then <PKG_TARGET_NAME>Setup.exe, for a
# second installer of the same application), and may point PKG_PAYLOAD_DIR, PKG_LOGO and PKG_LICENSE elsewhere, or name a finished
# archive in PKG_PAYLOAD_ZIP (test packages
# reuse the sample's payload that way). tav_add_package(<dir> TEST_ONLY) builds only the
# test executable.
#
# Two executables come out: the release one in TAV_DIST_DIR and one with the test hooks
# in TAV_TEST_BIN_DIR for the end-to-end tests.

set(TAV_MANIFEST "${CMAKE_SOURCE_DIR}/resources/app.manifest")
file(WRITE ${CMAKE_BINARY_DIR}/manifest.rc "1 24 \"${TAV_MANIFEST}\"\n")
set(TAV_MANIFEST_RC ${CMAKE_BINARY_DIR}/manifest.rc)

function(tav_bool out value)
  if(value)
    set(${out} true PARENT_SCOPE)
  else()
    set(${out} false PARENT_SCOPE)
  endif()
endfunction()

function(tav_add_package dir)
  cmake_parse_arguments(ARG "TEST_ONLY" "" "" ${ARGN})
  foreach(v PAYLOAD_ZIP PAYLOAD_DIR LOGO LICENSE COVER APP_NAME APP_FULL_NAME PUBLISHER VERSION HELP_LINK UPDATE_LINK SUPPORT_LINK EXECUTABLE
            INSTALL_SUPPORT PAYLOAD_TARGETS TARGET_NAME OPTION1 OPTION2 OPTION3 EXTENSION1 EXTENSION2 EXTENSION3)
    unset(PKG_${v})
  endforeach()
  include(${dir}/package.cmake)
  if(NOT PKG_APP_NAME)
    message(FATAL_ERROR "${dir}/package.cmake sets no PKG_APP_NAME")
  endif()
  set(name ${PKG_APP_NAME})
  # A test package may install the same application under another executable name.
  if(PKG_TARGET_NAME)
    set(name ${PKG_TARGET_NAME})
  endif()
  if(NOT PKG_PAYLOAD_DIR)
    set(PKG_PAYLOAD_DIR ${dir}/payload)
  endif()
  if(NOT PKG_LOGO)
    set(PKG_LOGO ${dir}/logo.png)
  endif()
  if(NOT PKG_LICENSE)
    set(PKG_LICENSE ${dir}/license.txt)
  endif()
  if(NOT PKG_COVER AND EXISTS ${dir}/cover.png)
    set(PKG_COVER ${dir}/cover.png)
  endif()
  set(cover_rc "")
  if(PKG_COVER)
    set(cover_rc "COVER RCDATA \"${PKG_COVER}\"\n")
  endif()
  set(out ${CMAKE_BINARY_DIR}/packages/${name})

  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir} ${out}/build)
  endif()

  # The payload archive ("PROGRAM").
  file(GLOB_RECURSE payload_files ${PKG_PAYLOAD_DIR}/*)
  set(copy_targets)
  foreach(t ${PKG_PAYLOAD_TARGETS})
    list(APPEND copy_targets COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${t}> ${out}/payload/)
  endforeach()
  if(PKG_PAYLOAD_ZIP)
    add_custom_command(OUTPUT ${out}/program.zip
      COMMAND ${CMAKE_COMMAND} -E copy ${PKG_PAYLOAD_ZIP} ${out}/program.zip
      DEPENDS ${PKG_PAYLOAD_ZIP})
  else()
  add_custom_command(OUTPUT ${out}/program.zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}/payload
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/payload
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PKG_PAYLOAD_DIR} ${out}/payload
    ${copy_targets}
    COMMAND ${CMAKE_COMMAND} -DSRC=${out}/payload -DOUT=${out}/program.zip -P ${CMAKE_SOURCE_DIR}/cmake/MakeZip.cmake
    DEPENDS ${payload_files} ${PKG_PAYLOAD_TARGETS} ${CMAKE_SOURCE_DIR}/cmake/MakeZip.cmake
    COMMENT "Packing the payload of ${name}")
  endif()
  add_custom_target(${name}_payload DEPENDS ${out}/program.zip)

  # The build-time configuration.
  string(REPLACE "." ";" ver "${PKG_VERSION}")
  list(APPEND ver 0 0 0 0)
  list(GET ver 0 PKG_V1)
  list(GET ver 1 PKG_V2)
  list(GET ver 2 PKG_V3)
  list(GET ver 3 PKG_V4)
  set(support_Both 0)
  set(support_AllUser 1)
  set(support_ThisUser 2)
  set(PKG_SUPPORT_NUM ${support_${PKG_INSTALL_SUPPORT}})
  if(PKG_SUPPORT_NUM STREQUAL "")
    message(FATAL_ERROR "${dir}: PKG_INSTALL_SUPPORT must be Both, AllUser or ThisUser")
  endif()
  foreach(b ENABLE_UNINSTALLER ADD_RECORD_TO_REGISTRY ALLOW_CUSTOM_PATH ALLOW_OPTIONS ALLOW_EXTENSIONS
            ALLOW_CREATE_SHORTCUT HAS_EULA)
    tav_bool(PKG_${b}_CPP "${PKG_${b}}")
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/PackageConfig.cpp.in ${out}/PackageConfig.cpp @ONLY)

  set(variants release test)
  if(ARG_TEST_ONLY)
    set(variants test)
  endif()
  foreach(variant ${variants})
    if(variant STREQUAL "release")
      set(exe ${name}Setup)
      set(uninstaller Uninstall)
      set(hooks tav_testhooks_off)
      set(dest ${TAV_DIST_DIR})
    else()
      set(exe ${name}Setup_test)
      set(uninstaller Uninstall_test)
      set(hooks tav_testhooks_on)
      set(dest ${TAV_TEST_BIN_DIR})
    endif()
    file(GENERATE OUTPUT ${out}/${variant}/resources.rc CONTENT
"PROGRAM RCDATA \"${out}/program.zip\"
UNINSTALL RCDATA \"${dest}/Uninstall.exe\"
APPLOGO RCDATA \"${PKG_LOGO}\"
LICENSE RCDATA \"${PKG_LICENSE}\"
${cover_rc}1 24 \"${TAV_MANIFEST}\"
")
    add_executable(${exe} WIN32 ${out}/PackageConfig.cpp ${out}/${variant}/resources.rc)
    set_source_files_properties(${out}/${variant}/resources.rc PROPERTIES
      OBJECT_DEPENDS "${out}/program.zip;${dest}/Uninstall.exe;${PKG_LOGO};${PKG_LICENSE};${PKG_COVER};${TAV_MANIFEST}")
    add_dependencies(${exe} ${name}_payload ${uninstaller})
    target_link_libraries(${exe} PRIVATE tav_installer_main tav_installer tav_utilities ${hooks})
    tav_gui_program(${exe})
    if(variant STREQUAL "release")
      tav_link_time_optimised(${exe})
    endif()
    # Page-aligned sections let Wine map the payload instead of reading it all into memory.
    target_link_options(${exe} PRIVATE -Wl,--file-alignment,4096)
    set_target_properties(${exe} PROPERTIES OUTPUT_NAME ${name}Setup RUNTIME_OUTPUT_DIRECTORY ${dest})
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
