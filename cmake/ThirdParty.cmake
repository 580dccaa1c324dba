# A Debian source package the cross build compiles (fetched and checked by
# scripts/install-deps.sh into build/third_party, or TAV_THIRD_PARTY): sets VAR to its folder,
# fetching it first when HEADER (relative to it) is missing.
include_guard(GLOBAL)

function(tav_third_party_source var package header)
  if(DEFINED ENV{TAV_THIRD_PARTY})
    set(root $ENV{TAV_THIRD_PARTY})
  else()
    set(root ${CMAKE_SOURCE_DIR}/build/third_party)
  endif()
  set(${var} ${root}/${package} CACHE PATH "Debian's ${package} source package, unpacked")
  if(NOT EXISTS ${${var}}/${header})
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/install-deps.sh WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    if(NOT EXISTS ${${var}}/${header})
      message(FATAL_ERROR "${package}'s source is missing in ${${var}}: run scripts/install-deps.sh")
    endif()
  endif()
endfunction()
