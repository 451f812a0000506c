# Fails unless the first #include of each of HEADERS (relative to DIR) is
# GUARD.
foreach(header IN LISTS HEADERS)
  file(STRINGS ${DIR}/${header} includes REGEX "^#include ")
  list(GET includes 0 first)
  if(NOT first STREQUAL "#include <${GUARD}>")
    message(FATAL_ERROR "${header} does not include <${GUARD}> first (it starts with '${first}')")
  endif()
endforeach()
