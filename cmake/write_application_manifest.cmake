# Writes a program's application manifest (cmake/application_manifest.cmake says what it holds).
#
#   cmake -DTEMPLATE=<application.manifest.in> -DOUTPUT=<manifest> -DNAME=<program> -DARCHITECTURE=<x86|x64>
#         -DVERSION=<major.minor> [-DELEMENTS_FILE=<file of further elements>] -P write_application_manifest.cmake

foreach(input TEMPLATE OUTPUT NAME ARCHITECTURE VERSION)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "write_application_manifest.cmake needs -D${input}=...")
  endif()
endforeach()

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

set(ELEMENTS "")
if(DEFINED ELEMENTS_FILE AND NOT ELEMENTS_FILE STREQUAL "")
  file(READ "${ELEMENTS_FILE}" ELEMENTS)
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY NEWLINE_STYLE CRLF)
