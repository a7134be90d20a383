# Runs the program with no display in its environment and checks that it says so on one line
# of stderr and ends with a plain failure, not a signal or a core dump.
execute_process(COMMAND ${PROGRAM}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT result STREQUAL "1")
  message(FATAL_ERROR "expected exit code 1, got '${result}'\nstderr:\n${err}")
endif()
if(NOT err STREQUAL "orbillo: no display found (is DISPLAY set?)\n")
  message(FATAL_ERROR "expected the one-line notice on stderr, got:\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "expected nothing on stdout, got:\n${out}")
endif()
