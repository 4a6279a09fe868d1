# Fails where an identity is written outside the IDL files, the one place the project's identities are
# written: everything else takes them from what the build generates, so a copy typed by hand would go
# stale the day the IDL changes. The platform's own identities, {xxxxxxxx-0000-0000-C000-000000000046}
# (the automation marshaler, the standard automation library), and the all-zero identity may stand
# anywhere; so may, in directory_server/roster/tests/published_identities.h alone, roster's published identities,
# which a test checks the generated ones against. An identity is found as text
# (hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh) or as the first three fields of an initializer or of a resource's
# words (0xhhhhhhhh, 0xhhhh, 0xhhhh, ...).
#
#   cmake -DSOURCE=<the project's source folder> -DSKIP=<its build folders, by name>
#         -P identities_written_once.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE)
  message(FATAL_ERROR "identities_written_once.cmake needs -DSOURCE=...")
endif()

set(h "[0-9A-Fa-f]")
string(REPEAT "${h}" 4 h4)
string(REPEAT "${h}" 8 h8)
set(as_text "${h8}-${h4}-${h4}-${h4}-${h4}${h8}")
set(up_to_four "${h}${h}?${h}?${h}?")
# The three fields, then what follows them on the line: the eight bytes, or four words.
set(as_fields "0x(${h8})L?[ \t]*,[ \t]*0x(${up_to_four})[ \t]*,[ \t]*0x(${up_to_four})([^;]*)")
set(platform_text "^${h8}-0000-0000-C000-000000000046$")
set(null_text "^00000000-0000-0000-0000-000000000000$")

# Whether the eight bytes after the fields are the platform's C0 00 00 00 00 00 00 46.
function(platform_bytes rest result)
  string(REGEX MATCHALL "(0x)?${h}+" tokens "${rest}")
  list(LENGTH tokens count)
  set(bytes)
  if(count GREATER_EQUAL 8)
    list(SUBLIST tokens 0 8 tokens)
    foreach(token IN LISTS tokens)
      string(REGEX REPLACE "^0x" "" token "${token}")
      math(EXPR value "0x0${token}")
      list(APPEND bytes ${value})
    endforeach()
  endif()
  if(bytes STREQUAL "192;0;0;0;0;0;0;70")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The files of the source tree, without the build trees and the repository's own data.
file(GLOB entries LIST_DIRECTORIES true "${SOURCE}/*" "${SOURCE}/.*")
set(files)
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(name STREQUAL ".git" OR name IN_LIST SKIP)
    continue()
  endif()
  if(IS_DIRECTORY "${entry}")
    file(GLOB_RECURSE found "${entry}/*")
    list(APPEND files ${found})
  else()
    list(APPEND files "${entry}")
  endif()
endforeach()

set(typed)
foreach(file IN LISTS files)
  if(file MATCHES "\\.idl$" OR file MATCHES "/directory_server/roster/tests/published_identities\\.h$")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "${as_text}|${as_fields}")
  file(RELATIVE_PATH shown "${SOURCE}" "${file}")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${as_text}" identities "${line}")
    foreach(identity IN LISTS identities)
      string(TOUPPER "${identity}" identity)
      if(NOT identity MATCHES "${platform_text}" AND NOT identity MATCHES "${null_text}")
        list(APPEND typed "${shown}: ${identity}")
      endif()
    endforeach()
    string(REGEX MATCHALL "${as_fields}" initializers "${line}")
    foreach(initializer IN LISTS initializers)
      string(REGEX MATCH "${as_fields}" ignored "${initializer}")
      set(fields "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${CMAKE_MATCH_3}")
      platform_bytes("${CMAKE_MATCH_4}" platform)
      if(NOT (fields MATCHES ", 0x0+, 0x0+$" AND platform))
        list(APPEND typed "${shown}: ${fields}, ...")
      endif()
    endforeach()
  endforeach()
endforeach()

if(typed)
  list(JOIN typed "\n  " listed)
  message(FATAL_ERROR "Identities written outside the IDL files; take them from the generated definitions "
                      "(roster_idl.h, roster_idl_i.c and the like) instead:\n  ${listed}")
endif()
list(LENGTH files count)
message(STATUS "No identity written outside the IDL files (${count} files read)")
