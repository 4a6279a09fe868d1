# Test executables run under Wine in the build tree's own prefix (tools/test.sh prepares it and its server).
set(WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(WINE_TEST_ENVIRONMENT
    WINEPREFIX=${WINE_TEST_PREFIX}
    WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml="
    WINEARCH=win32)

# Applies the Wine environment and a timeout to tests that are already declared.
function(wine_test_properties)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "${WINE_TEST_ENVIRONMENT}"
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
