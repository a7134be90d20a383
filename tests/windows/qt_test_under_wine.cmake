# Runs a Qt test under Wine and shows its log. Under Wine a Qt test's standard output reaches
# nobody, and Wine hands no QT_* variable to a Windows program, so the platform is an argument
# and the log a file.
#   cmake -DEMULATOR=wine-run.sh -DTEST=x.exe -DLOG=x.log -P qt_test_under_wine.cmake
file(REMOVE ${LOG})
execute_process(COMMAND ${EMULATOR} ${TEST} -platform offscreen -o ${LOG},txt
  RESULT_VARIABLE status)
if(EXISTS ${LOG})
  file(READ ${LOG} log)
  message("${log}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST} ended with ${status}")
endif()
