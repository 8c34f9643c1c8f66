# Writes OUTPUT compressed as Debian wants it (gzip -9n: no name and no time stamp, so two
# builds give the same bytes). The text is INPUT, or what PROGRAM prints with ARGUMENT.
# Run as cmake -D... -P VeveGzip.cmake from a custom command.
cmake_minimum_required(VERSION 3.25)
if(DEFINED PROGRAM)
  set(INPUT ${OUTPUT}.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} ${ARGUMENT}
                  OUTPUT_FILE ${INPUT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} failed: ${status}")
  endif()
endif()
execute_process(COMMAND gzip -9nc ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${INPUT} failed: ${status}")
endif()
