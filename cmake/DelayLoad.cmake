# Delay-import libraries for the system libraries that are not among Windows' known system
# libraries: linked through these, a library is loaded on the first call into it (from the system
# folder, shared/SystemLibraries.cpp) instead of by the loader before the program runs, when the
# program's own folder is searched first. A program that never calls into one (the silent install
# never draws) never loads it. Known system libraries that a process may never call (the shell's,
# COM's) are delay-loaded too, for the time their load costs.
#
#   tav_delay_loaded(<name>...)   makes the imported library target tav_delay_<name> from the
#                                 toolchain's lib<name>.a, once per build folder
function(tav_delay_loaded)
  foreach(name ${ARGN})
    if(TARGET tav_delay_${name})
      continue()
    endif()
    find_library(TAV_IMPORT_LIB_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
    set(dir ${CMAKE_BINARY_DIR}/delay-load)
    set(out ${dir}/lib${name}_delay.a)
    # The functions the import library names, by name (every one the programs use has one).
    execute_process(COMMAND ${CMAKE_NM} ${TAV_IMPORT_LIB_${name}} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot list ${TAV_IMPORT_LIB_${name}}")
    endif()
    string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "^[ \t]I __imp_" "")
    list(REMOVE_DUPLICATES imports)
    list(JOIN imports "\n" exports)
    file(WRITE ${dir}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${dir}/${name}.def --dllname ${name}.dll
                            --output-delaylib ${out} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "dlltool could not make the delay-import library of ${name}")
    endif()
    add_library(tav_delay_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(tav_delay_${name} PROPERTIES IMPORTED_LOCATION ${out})
  endforeach()
endfunction()
