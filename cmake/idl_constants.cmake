# Writes, for the code, what an IDL file declares beyond the identities of widl's own files, so that no
# source file types it again: in the namespace <name>_idl, for <name>.idl,
#   kLibraryName, kMajorVersion, kMinorVersion, kLocale   its one library's name, version and locale
#   kClassName                                             the name of its one class, where it has one
#   <interface>::<member>                                  the dispatch identity of each member that has one
#
#   cmake -DIDL=<file.idl> -DOUTPUT=<header> -P idl_constants.cmake

cmake_minimum_required(VERSION 3.25)

foreach(input IDL OUTPUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "idl_constants.cmake needs -D${input}=...")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/idl_reader.cmake)

idl_read("${IDL}" idl)
get_filename_component(idl_name "${IDL}" NAME)
get_filename_component(name "${IDL}" NAME_WE)

idl_declarations("${idl}" library libraries)
list(LENGTH libraries count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${IDL}: ${count} definitions of a library, where the constants take one")
endif()
idl_attribute("${idl}" library ${libraries} version "[0-9]+\\.[0-9]+" version)
string(REPLACE "." ";" version "${version}")
list(GET version 0 major)
list(GET version 1 minor)
idl_attribute("${idl}" library ${libraries} lcid "0x[0-9A-Fa-f]+|[0-9]+" locale)

string(CONCAT header "/* Written by the build from ${idl_name}: what it declares, for the code that needs it. */\n"
                     "#pragma once\n\n#include <windows.h>\n#include <oaidl.h>\n\nnamespace ${name}_idl {\n\n"
                     "inline constexpr wchar_t kLibraryName[] = L\"${libraries}\";\n"
                     "inline constexpr WORD kMajorVersion = ${major};\n"
                     "inline constexpr WORD kMinorVersion = ${minor};\n"
                     "inline constexpr LCID kLocale = ${locale};\n")

idl_declarations("${idl}" coclass classes)
list(LENGTH classes count)
if(count GREATER 1)
  message(FATAL_ERROR "${IDL}: ${count} definitions of a coclass, where the constants take one at the most")
endif()
if(count EQUAL 1)
  string(APPEND header "inline constexpr wchar_t kClassName[] = L\"${classes}\";\n")
endif()

idl_declarations("${idl}" interface interfaces)
foreach(interface IN LISTS interfaces)
  idl_members("${idl}" ${interface} members identities)
  if(NOT members)
    continue()
  endif()
  string(APPEND header "\nnamespace ${interface} {\n")
  foreach(member identity IN ZIP_LISTS members identities)
    string(APPEND header "inline constexpr DISPID ${member} = static_cast<DISPID>(${identity});\n")
  endforeach()
  string(APPEND header "}  // namespace ${interface}\n")
endforeach()

string(APPEND header "\n}  // namespace ${name}_idl\n")
file(WRITE "${OUTPUT}" "${header}")
