# Runs PROGRAM with INPUT as its standard input and fails if it exits non-zero.
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${INPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
