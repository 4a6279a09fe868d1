# Writes the elements of the portable demo's application manifest that name roster.dll beside the program
# as the server of Roster, from roster's IDL, the one place its identities are written: the library's
# identity and version, its one class's identity and the identity of the class's default interface, with
# the names they go by. cmake/application_manifest.cmake puts them into the manifest.
#
#   cmake -DIDL=<roster.idl> -DIDL_READER=<cmake/idl_reader.cmake> -DTEMPLATE=<roster_server.manifest.in>
#         -DOUTPUT=<elements> -DSERVER_FILE=<roster.dll> -P roster_server_manifest.cmake

foreach(input IDL IDL_READER TEMPLATE OUTPUT SERVER_FILE)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "roster_server_manifest.cmake needs -D${input}=...")
  endif()
endforeach()

include(${IDL_READER})
idl_read("${IDL}" idl)

# The name of the one definition of <kind>, where the manifest takes one.
function(the_one kind variable)
  idl_declarations("${idl}" ${kind} names)
  list(LENGTH names count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${IDL}: ${count} definitions of a ${kind}, where the manifest takes one")
  endif()
  set(${variable} "${names}" PARENT_SCOPE)
endfunction()

the_one(library LIBRARY_NAME)
idl_attribute("${idl}" library ${LIBRARY_NAME} uuid "${IDL_GUID}" LIBRARY_ID)
idl_attribute("${idl}" library ${LIBRARY_NAME} version "[0-9]+\\.[0-9]+" LIBRARY_VERSION)

the_one(coclass CLASS_NAME)
idl_attribute("${idl}" coclass ${CLASS_NAME} uuid "${IDL_GUID}" CLASS_ID)
# The registration's programmatic identifier: the library's name, a point, the class's name.
set(PROG_ID "${LIBRARY_NAME}.${CLASS_NAME}")

# The class's default interface, and its identity where the interface is defined.
idl_default_interface("${idl}" ${CLASS_NAME} INTERFACE_NAME)
idl_attribute("${idl}" interface ${INTERFACE_NAME} uuid "${IDL_GUID}" INTERFACE_ID)

string(TOUPPER "${LIBRARY_ID}" LIBRARY_ID)
string(TOUPPER "${CLASS_ID}" CLASS_ID)
string(TOUPPER "${INTERFACE_ID}" INTERFACE_ID)

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
