# Writes the elements of the portable demo's application manifest that name roster.dll beside the program
# as the server of Roster and Directory, from roster's IDL files, the one place their identities are
# written: for each file, its library's identity and version, its one class's identity, and the identities
# of the library's interfaces, with the names they go by. cmake/application_manifest.cmake puts them into
# the manifest.
#
#   cmake -DIDLS=<roster.idl;directory.idl> -DIDL_READER=<cmake/idl_reader.cmake>
#         -DTEMPLATE=<roster_server.manifest.in> -DOUTPUT=<elements> -DSERVER_FILE=<roster.dll>
#         -P roster_server_manifest.cmake

foreach(input IDLS IDL_READER TEMPLATE OUTPUT SERVER_FILE)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "roster_server_manifest.cmake needs -D${input}=...")
  endif()
endforeach()

include(${IDL_READER})

# The name of the one definition of <kind> in <text>, where the manifest takes one.
function(the_one text kind variable)
  idl_declarations("${text}" ${kind} names)
  list(LENGTH names count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${IDL_FILE}: ${count} definitions of a ${kind}, where the manifest takes one")
  endif()
  set(${variable} "${names}" PARENT_SCOPE)
endfunction()

set(FILE_ELEMENTS "")
set(PROXY_STUBS "")
set(component_name "")
foreach(idl_file IN LISTS IDLS)
  idl_read("${idl_file}" idl)
  the_one("${idl}" library library_name)
  idl_attribute("${idl}" library ${library_name} uuid "${IDL_GUID}" library_id)
  idl_attribute("${idl}" library ${library_name} version "[0-9]+\\.[0-9]+" library_version)
  string(TOUPPER "${library_id}" library_id)
  # Every class's programmatic identifier is the component's name (the first library's), a point and
  # the class's name, as registration writes it.
  if(component_name STREQUAL "")
    set(component_name "${library_name}")
  endif()

  the_one("${idl}" coclass class_name)
  idl_attribute("${idl}" coclass ${class_name} uuid "${IDL_GUID}" class_id)
  string(TOUPPER "${class_id}" class_id)
  string(APPEND FILE_ELEMENTS
    "    <comClass clsid=\"{${class_id}}\" progid=\"${component_name}.${class_name}\" tlbid=\"{${library_id}}\"/>\n"
    "    <typelib tlbid=\"{${library_id}}\" version=\"${library_version}\" helpdir=\"\"/>\n")

  idl_declarations("${idl}" interface interface_names)
  foreach(interface_name IN LISTS interface_names)
    idl_attribute("${idl}" interface ${interface_name} uuid "${IDL_GUID}" interface_id)
    string(TOUPPER "${interface_id}" interface_id)
    string(APPEND PROXY_STUBS
      "  <comInterfaceExternalProxyStub name=\"${interface_name}\" iid=\"{${interface_id}}\"\n"
      "      proxyStubClsid32=\"{00020424-0000-0000-C000-000000000046}\" tlbid=\"{${library_id}}\"/>\n")
  endforeach()
endforeach()
# The template's last line ends the elements.
string(REGEX REPLACE "\n$" "" PROXY_STUBS "${PROXY_STUBS}")

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
