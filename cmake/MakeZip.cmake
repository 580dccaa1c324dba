# cmake -DSRC=<folder> -DOUT=<zip> -P MakeZip.cmake: zips the folder's contents with relative names.
file(GLOB names RELATIVE ${SRC} ${SRC}/*)
file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT} --format=zip -- ${names}
                WORKING_DIRECTORY ${SRC} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Could not pack ${SRC}")
endif()
