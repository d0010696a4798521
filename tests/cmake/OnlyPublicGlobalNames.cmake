# Fails when a library defines an external name outside a namespace that is
# neither its public API nor the compiler's: private helpers belong in
# kivo::detail. The allowed names are listed in PublicGlobalNames.txt. Run as
#   cmake -DNM=<nm> -DLIBRARY=<archive> -DALLOWED=<list> -P OnlyPublicGlobalNames.cmake
file(STRINGS ${ALLOWED} allowed REGEX "^[A-Za-z_]")
execute_process(COMMAND ${NM} -C --defined-only -g ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(checked 0)
set(unexpected "")
foreach(line IN LISTS lines)
  # Strong definitions only: weak ones (W, V, u) are inline functions and
  # template instances that every file including a header emits, such as
  # the standard library's placement new in an unoptimised build.
  if(NOT line MATCHES "^[0-9a-fA-F]* [TDBRSG] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR checked "${checked} + 1")
  # What a vtable, a type's name or a guard belongs to; a template
  # function's return type in front of its name.
  string(REGEX REPLACE "^((vtable|typeinfo|typeinfo name|VTT|guard variable) for |(non-)?virtual thunk to )+" "" owner
    "${name}")
  string(REGEX REPLACE "^[^(<]* " "" owner "${owner}")
  string(REGEX MATCH "^[^:(<[ ]+" top "${owner}")
  if(top MATCHES "^(kivo|KivoPlugin|std|__gnu_cxx)$" OR top MATCHES "^(_|DW\\.ref\\.)")
    continue()
  endif()
  list(FIND allowed "${top}" found)
  if(found EQUAL -1)
    string(APPEND unexpected "\n  ${name}")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} defines no names")
endif()
if(unexpected)
  message(FATAL_ERROR "${LIBRARY} defines global names that no installed header declares:${unexpected}")
endif()
message(STATUS "${checked} names of ${LIBRARY}, none private outside a namespace")
