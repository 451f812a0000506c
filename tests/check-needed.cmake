# Fails unless the dynamic section of LIBRARY lists NEEDED.
execute_process(COMMAND readelf -d ${LIBRARY} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "." "\\." needed_regex "${NEEDED}")
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[${needed_regex}\\]")
  message(FATAL_ERROR "${LIBRARY} has no NEEDED entry for ${NEEDED}:\n${dynamic}")
endif()
