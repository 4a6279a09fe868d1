# Test executables run under the build's private Wine tree (tools/wine/private_tree.sh lays it out) in the
# build tree's own prefix (tools/test.sh prepares it and its server). The environment is tools/wine.env's.
set(WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(WINE_TEST_ENVIRONMENT WINEPREFIX=${WINE_TEST_PREFIX})
set(WINE_TEST_ENVIRONMENT_MODIFICATION)
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/wine.env wine_env_lines REGEX "^[A-Z_]+=")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/wine.env)
foreach(line IN LISTS wine_env_lines)
  string(REPLACE "@BUILD@" "${CMAKE_BINARY_DIR}" line "${line}")
  string(REGEX REPLACE "^PATH=" "" path_entry "${line}")
  if(path_entry STREQUAL line)
    list(APPEND WINE_TEST_ENVIRONMENT "${line}")
  else()
    list(APPEND WINE_TEST_ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${path_entry}")
  endif()
endforeach()
# GoogleTest executables start through the private tree's loader whatever the caller's PATH.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine/bin/wine)

# Applies the Wine environment and a timeout to tests that are already declared.
function(wine_test_properties)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "${WINE_TEST_ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "${WINE_TEST_ENVIRONMENT_MODIFICATION}"
    TIMEOUT 120)
endfunction()

# add_wine_gtest(<name> SOURCES ... [LIBRARIES ...]): a GoogleTest executable run as one CTest test.
function(add_wine_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} test_support GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  wine_test_properties(${name})
endfunction()

# add_wine_gtest_cases(<name> SOURCES ... [LIBRARIES ...]): a GoogleTest executable whose test cases are
# CTest tests of their own, named <name>.<Suite>.<Case>; their names are left in <name>_TESTS.
include(GoogleTest)
function(add_wine_gtest_cases name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} test_support GTest::gtest_main)
  gtest_add_tests(TARGET ${name} SOURCES ${arg_SOURCES} EXTRA_ARGS --gtest_color=no TEST_PREFIX "${name}."
                  TEST_LIST cases)
  wine_test_properties(${cases})
  set(${name}_TESTS ${cases} PARENT_SCOPE)
endfunction()
