# Runs a client program as a child process and compares its whole standard
# output with a file. Run as
#   cmake -DCLIENT=<exe> -DEXPECTED=<file> -DWORKING_DIRECTORY=<dir>
#         [-DEMULATOR=<runner>] -P RunClient.cmake
# EMULATOR runs a Windows client under Wine, whose text-mode output ends its
# lines with CR LF.
execute_process(
  COMMAND ${EMULATOR} ${CLIENT}
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 240)
string(REPLACE "\r" "" output "${output}")
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLIENT} ended with '${status}'.\nOutput:\n${output}\nErrors:\n${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "Output of ${CLIENT} differs from ${EXPECTED}.\n"
                      "Expected:\n${expected}\nActual:\n${output}\nErrors:\n${errors}")
endif()
