# compile_idl(<name> [IDENTITIES]): compiles <name>.idl of the calling folder into its build folder:
#   <name>.tlb                     the type library, written by widl, the return values' names taken off
#   <name>_idl.h                   the header
#   <name>_identity_resources.h    each interface's identity resource as data for a resource script
#                                  (cmake/idl_identity_resources.cmake)
#   <name>_idl_constants.h         its library's name, version and locale, its class's name and its
#                                  members' dispatch identities, for the code (cmake/idl_constants.cmake)
#   <name>_idl_i.c                 with IDENTITIES: the definitions of its identities. A library whose
#                                  all-zero identity has another library's name gives none, or the two
#                                  definitions would clash.
set(idl_includes -I/usr/include/wine/wine/windows -L${WINE_WINDOWS_LIBRARIES})
set(unname ${PROJECT_SOURCE_DIR}/tools/unname_return_values.py)
# What the build's scripts read IDL files with (cmake -P): the identities and names they declare.
set(IDL_READER ${CMAKE_CURRENT_LIST_DIR}/idl_reader.cmake)
set(identity_resources_script ${CMAKE_CURRENT_LIST_DIR}/idl_identity_resources.cmake)
set(constants_script ${CMAKE_CURRENT_LIST_DIR}/idl_constants.cmake)

function(compile_idl name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "IDENTITIES" "" "")
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.idl)
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  set(outputs ${out}/${name}.tlb ${out}/${name}_idl.h ${out}/${name}_identity_resources.h
              ${out}/${name}_idl_constants.h)
  set(identities)
  if(arg_IDENTITIES)
    list(APPEND outputs ${out}/${name}_idl_i.c)
    set(identities COMMAND ${WIDL} ${idl_includes} -u -o ${out}/${name}_idl_i.c ${source})
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${WIDL} ${idl_includes} -h -o ${out}/${name}_idl.h ${source}
    ${identities}
    COMMAND ${WIDL} ${idl_includes} -t -o ${out}/${name}_widl.tlb ${source}
    COMMAND python3 ${unname} ${out}/${name}_widl.tlb ${out}/${name}.tlb
    COMMAND ${CMAKE_COMMAND} -DIDL=${source} -DOUTPUT=${out}/${name}_identity_resources.h
            -P ${identity_resources_script}
    COMMAND ${CMAKE_COMMAND} -DIDL=${source} -DOUTPUT=${out}/${name}_idl_constants.h -P ${constants_script}
    DEPENDS ${source} ${unname} ${identity_resources_script} ${constants_script} ${IDL_READER}
    COMMENT "Compiling ${name}.idl"
    VERBATIM)
endfunction()
