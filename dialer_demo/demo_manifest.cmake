# Writes demo.exe's application manifest from roster's IDL, the one place its identities are written:
# the library's identity and version, its one class's identity and the identity of the class's default
# interface, with the names they go by.
#
#   cmake -DIDL=<roster.idl> -DTEMPLATE=<manifest.in> -DOUTPUT=<manifest> -DSERVER_FILE=<roster.dll>
#         -DARCHITECTURE=<x86|x64> -DVERSION=<major.minor> -P demo_manifest.cmake

foreach(input IDL TEMPLATE OUTPUT SERVER_FILE ARCHITECTURE VERSION)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "demo_manifest.cmake needs -D${input}=...")
  endif()
endforeach()

file(READ "${IDL}" idl)
# Comments could hold anything that looks like an attribute.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" idl "${idl}")
string(REGEX REPLACE "//[^\n]*" "" idl "${idl}")

# The attribute list in brackets in front of the one declaration of <kind>, and the declaration's name.
function(declaration kind attributes_variable name_variable)
  string(REGEX MATCHALL "\\[[^]]*\\][ \t\r\n]*${kind}[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*" found "${idl}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${IDL}: ${count} declarations of a ${kind}, where the manifest takes one")
  endif()
  string(REGEX MATCH "^\\[([^]]*)\\][ \t\r\n]*${kind}[ \t\r\n]+([A-Za-z0-9_]+)$" ignored "${found}")
  set(${attributes_variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${name_variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

function(attribute attributes name pattern variable)
  if(NOT attributes MATCHES "(^|[ \t\r\n,])${name}[ \t\r\n]*\\([ \t\r\n]*(${pattern})[ \t\r\n]*\\)")
    message(FATAL_ERROR "${IDL}: no ${name}(...) in [${attributes}]")
  endif()
  set(${variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

set(guid "[0-9A-Fa-f]+-[0-9A-Fa-f]+-[0-9A-Fa-f]+-[0-9A-Fa-f]+-[0-9A-Fa-f]+")

declaration(library library_attributes LIBRARY_NAME)
attribute("${library_attributes}" uuid "${guid}" LIBRARY_ID)
attribute("${library_attributes}" version "[0-9]+\\.[0-9]+" LIBRARY_VERSION)

declaration(coclass class_attributes CLASS_NAME)
attribute("${class_attributes}" uuid "${guid}" CLASS_ID)
# The registration's programmatic identifier: the library's name, a point, the class's name.
set(PROG_ID "${LIBRARY_NAME}.${CLASS_NAME}")

# The class's default interface, and its identity where the interface is declared.
if(NOT idl MATCHES "coclass[ \t\r\n]+${CLASS_NAME}[ \t\r\n]*{[^}]*\\[[ \t\r\n]*default[ \t\r\n]*\\][ \t\r\n]*interface[ \t\r\n]+([A-Za-z0-9_]+)")
  message(FATAL_ERROR "${IDL}: ${CLASS_NAME} names no default interface")
endif()
set(INTERFACE_NAME "${CMAKE_MATCH_1}")
string(REGEX MATCH "\\[[^]]*\\][ \t\r\n]*interface[ \t\r\n]+${INTERFACE_NAME}[ \t\r\n]*:" interface_declaration "${idl}")
attribute("${interface_declaration}" uuid "${guid}" INTERFACE_ID)

string(TOUPPER "${LIBRARY_ID}" LIBRARY_ID)
string(TOUPPER "${CLASS_ID}" CLASS_ID)
string(TOUPPER "${INTERFACE_ID}" INTERFACE_ID)

# The manifest's own version has four parts; the platform's name for x64 is amd64.
if(NOT VERSION MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
  message(FATAL_ERROR "the version ${VERSION} is not one to four numbers")
endif()
set(MANIFEST_VERSION "${VERSION}")
while(NOT MANIFEST_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  string(APPEND MANIFEST_VERSION ".0")
endwhile()
if(ARCHITECTURE STREQUAL "x64")
  set(PROCESSOR_ARCHITECTURE amd64)
else()
  set(PROCESSOR_ARCHITECTURE x86)
endif()

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY NEWLINE_STYLE CRLF)
