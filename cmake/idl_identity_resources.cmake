# Writes, for a resource script, the identity resource of each interface that an IDL file defines: a
# 32-bit length, 16, then the identity as stored (a 32-bit and two 16-bit fields, then eight bytes), here
# as the words of an RCDATA block. For the interface <name>, the macro IID_RESOURCE_<name>.
#
#   cmake -DIDL=<file.idl> -DOUTPUT=<header> -P idl_identity_resources.cmake

foreach(input IDL OUTPUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "idl_identity_resources.cmake needs -D${input}=...")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/idl_reader.cmake)

# The identity's eight last bytes, as four 16-bit little-endian words.
function(little_endian_words bytes variable)
  set(words)
  foreach(start RANGE 0 12 4)
    string(SUBSTRING "${bytes}" ${start} 2 low)
    math(EXPR high_start "${start} + 2")
    string(SUBSTRING "${bytes}" ${high_start} 2 high)
    list(APPEND words "0x${high}${low}")
  endforeach()
  list(JOIN words ", " joined)
  set(${variable} "${joined}" PARENT_SCOPE)
endfunction()

string(REPEAT "[0-9A-F]" 4 hex4)
string(REPEAT "[0-9A-F]" 8 hex8)

idl_read("${IDL}" idl)
idl_declarations("${idl}" interface interfaces)
get_filename_component(idl_name "${IDL}" NAME)
set(header "/* Written by the build from ${idl_name}: each interface's identity resource. */\n")
foreach(interface IN LISTS interfaces)
  idl_attribute("${idl}" interface ${interface} uuid "${IDL_GUID}" identity)
  string(TOUPPER "${identity}" identity)
  if(NOT identity MATCHES "^(${hex8})-(${hex4})-(${hex4})-(${hex4})-(${hex4}${hex8})$")
    message(FATAL_ERROR "${IDL}: ${identity}, the identity of ${interface}, is not in the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX")
  endif()
  set(first "${CMAKE_MATCH_1}")
  set(second "${CMAKE_MATCH_2}")
  set(third "${CMAKE_MATCH_3}")
  little_endian_words("${CMAKE_MATCH_4}${CMAKE_MATCH_5}" last)
  string(APPEND header "#define IID_RESOURCE_${interface} 16L, 0x${first}L, 0x${second}, 0x${third}, ${last}\n")
endforeach()
file(WRITE "${OUTPUT}" "${header}")
