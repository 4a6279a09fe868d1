# Reads the names and identities that an IDL file declares, for the scripts that write other files from
# it (the identity resources, the demo's manifest): the IDL is their one home.
#
#   idl_read(<file> <text variable>)
#       the file's text without its comments, which could hold anything that looks like an attribute
#   idl_declarations(<text> <kind> <names variable>)
#       the names of the definitions of <kind> (library, coclass or interface) that carry attributes,
#       in the order written; a reference such as "[default] interface _Roster;" is no definition
#   idl_attribute(<text> <kind> <name> <attribute> <pattern> <variable>)
#       the value of <attribute> (uuid, version) of that definition, which must match <pattern>
#   idl_default_interface(<text> <class> <variable>)
#       the interface that the coclass <class> names as its default
#   idl_members(<text> <interface> <names variable> <identities variable>)
#       the members of the interface <interface> that carry an id(...), in the order written, and their
#       dispatch identities as written (a number, or a name such as DISPID_VALUE); a property that is
#       read and written is one member
#
# IDL_GUID is the pattern of an identity as IDL writes it.
# Each failure stops the script, naming the file (IDL_FILE, set by idl_read).

set(IDL_GUID "[0-9A-Fa-f]+-[0-9A-Fa-f]+-[0-9A-Fa-f]+-[0-9A-Fa-f]+-[0-9A-Fa-f]+")

function(idl_read file text_variable)
  file(READ "${file}" text)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  set(${text_variable} "${text}" PARENT_SCOPE)
  set(IDL_FILE "${file}" PARENT_SCOPE)
endfunction()

# The attribute list in brackets, the kind and the name, up to the brace or colon that opens the body.
function(_idl_definition_pattern kind name result)
  set(${result} "\\[[^]]*\\][ \t\r\n]*${kind}[ \t\r\n]+${name}[ \t\r\n]*[:{]" PARENT_SCOPE)
endfunction()

function(idl_declarations text kind names_variable)
  _idl_definition_pattern(${kind} "[A-Za-z_][A-Za-z0-9_]*" pattern)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  set(names)
  foreach(definition IN LISTS found)
    string(REGEX MATCH "${kind}[ \t\r\n]+([A-Za-z0-9_]+)[ \t\r\n]*[:{]$" ignored "${definition}")
    list(APPEND names "${CMAKE_MATCH_1}")
  endforeach()
  set(${names_variable} "${names}" PARENT_SCOPE)
endfunction()

function(idl_attribute text kind name attribute pattern variable)
  _idl_definition_pattern(${kind} ${name} definition_pattern)
  string(REGEX MATCH "${definition_pattern}" definition "${text}")
  if(NOT definition)
    message(FATAL_ERROR "${IDL_FILE}: no definition of the ${kind} ${name}")
  endif()
  if(NOT definition MATCHES "(^\\[|[ \t\r\n,])${attribute}[ \t\r\n]*\\([ \t\r\n]*(${pattern})[ \t\r\n]*\\)")
    message(FATAL_ERROR "${IDL_FILE}: the ${kind} ${name} has no ${attribute}(...)")
  endif()
  set(${variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

function(idl_default_interface text class variable)
  set(space "[ \t\r\n]*")
  if(NOT text MATCHES "coclass[ \t\r\n]+${class}${space}{[^}]*\\[${space}default${space}\\]${space}interface[ \t\r\n]+([A-Za-z0-9_]+)")
    message(FATAL_ERROR "${IDL_FILE}: the coclass ${class} names no default interface")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(idl_members text interface names_variable identities_variable)
  set(space "[ \t\r\n]*")
  # The definition's body: no reference ("interface Form1;") has a base and braces.
  if(NOT text MATCHES "interface[ \t\r\n]+${interface}${space}:[^{;]*{([^}]*)}")
    message(FATAL_ERROR "${IDL_FILE}: no definition of the interface ${interface}")
  endif()
  string(REGEX MATCHALL "\\[[^]]*\\]${space}HRESULT[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*" members "${CMAKE_MATCH_1}")
  set(names)
  set(identities)
  foreach(member IN LISTS members)
    if(NOT member MATCHES "(^\\[|[ \t\r\n,])id${space}\\(${space}([A-Za-z0-9_]+)${space}\\)")
      continue()
    endif()
    set(identity "${CMAKE_MATCH_2}")
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)$" name "${member}")
    if(NOT name IN_LIST names)
      list(APPEND names "${name}")
      list(APPEND identities "${identity}")
    endif()
  endforeach()
  set(${names_variable} "${names}" PARENT_SCOPE)
  set(${identities_variable} "${identities}" PARENT_SCOPE)
endfunction()
