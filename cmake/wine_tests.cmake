# Test executables run under the build's private Wine tree (tools/wine/private_tree.sh lays it out) in the
# build tree's own prefix (tools/test.sh prepares it and its server). The environment is tools/wine.env's
# for this build's architecture.
set(WINE_TREE ${PROJECT_SOURCE_DIR}/build/wine CACHE PATH "The private Wine tree that the tests run under")
set(WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# The product's version travels with every test, for those that check it in the built files.
set(WINE_TEST_ENVIRONMENT WINEPREFIX=${WINE_TEST_PREFIX} PRODUCT_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    PRODUCT_VERSION_MINOR=${PROJECT_VERSION_MINOR})
set(WINE_TEST_ENVIRONMENT_MODIFICATION)
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/wine.env wine_env_lines REGEX "^([a-z0-9]+:)?[A-Z_]+=")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/wine.env)
foreach(line IN LISTS wine_env_lines)
  if(line MATCHES "^([a-z0-9]+):(.*)$")
    if(NOT CMAKE_MATCH_1 STREQUAL ARCHITECTURE)
      continue()
    endif()
    set(line "${CMAKE_MATCH_2}")
  endif()
  string(REPLACE "@TREE@" "${WINE_TREE}" line "${line}")
  if(line MATCHES "^WINELOADER=(.*)$")
    set(wine_loader "${CMAKE_MATCH_1}")
  endif()
  string(REGEX REPLACE "^PATH=" "" path_entry "${line}")
  if(path_entry STREQUAL line)
    list(APPEND WINE_TEST_ENVIRONMENT "${line}")
  else()
    list(APPEND WINE_TEST_ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${path_entry}")
  endif()
endforeach()
# GoogleTest executables start through the private tree's loader whatever the caller's PATH.
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_loader})
set(WINE_GTEST_RUNNER ${CMAKE_SOURCE_DIR}/tests/gtest_cases.sh)
set(WINE_GTEST_CASE ${CMAKE_SOURCE_DIR}/tests/gtest_case.sh)

# Whether this machine executes 32-bit x86 code: tools/test.sh probes it once (tools/architectures.sh)
# and says so here; a configure without it probes by itself.
if(NOT DEFINED HOST_RUNS_X86)
  execute_process(
    COMMAND bash -c ". '${PROJECT_SOURCE_DIR}/tools/architectures.sh'; probe_architectures; echo \"$RUNS_X86\"; echo \"$X86_NOT_RUN_REASON\""
    OUTPUT_VARIABLE probed OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" probed "${probed}")
  list(GET probed 0 runs)
  if(runs STREQUAL "yes")
    set(HOST_RUNS_X86 ON)
  else()
    set(HOST_RUNS_X86 OFF)
    list(GET probed 1 X86_NOT_RUN_REASON)
  endif()
endif()
# Why this build's tests cannot run here, or empty when they can.
set(WINE_TESTS_NOT_RUN_REASON "")
if(ARCHITECTURE STREQUAL "x86" AND NOT HOST_RUNS_X86)
  set(WINE_TESTS_NOT_RUN_REASON "${X86_NOT_RUN_REASON}")
endif()

# A test of this build that cannot run on this machine (NEEDS_X86: one that starts 32-bit programs) is
# declared as not run, with its reason, never as passed: CTest counts it as skipped and lists it with the
# tests that did not run. Sets `declared` to whether it was.
function(_wine_test_declared_not_run name needs_x86 declared)
  set(reason "${WINE_TESTS_NOT_RUN_REASON}")
  if(NOT reason AND needs_x86 AND NOT HOST_RUNS_X86)
    set(reason "it starts 32-bit programs, and ${X86_NOT_RUN_REASON}")
  endif()
  set(${declared} FALSE PARENT_SCOPE)
  if(reason)
    add_test(NAME ${name} COMMAND sh ${CMAKE_SOURCE_DIR}/tests/not_run.sh "${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS not_run)
    set(${declared} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Applies the Wine environment and a timeout to tests that are already declared.
function(wine_test_properties)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "${WINE_TEST_ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "${WINE_TEST_ENVIRONMENT_MODIFICATION}"
    TIMEOUT 120)
endfunction()

# add_wine_test(<name> [NEEDS_X86] COMMAND <command>...): a test that runs under Wine, with its
# environment; one that cannot run on this machine is declared as not run.
function(add_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NEEDS_X86" "" "COMMAND")
  _wine_test_declared_not_run(${name} "${arg_NEEDS_X86}" not_run)
  if(not_run)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  wine_test_properties(${name})
endfunction()

# Tests that show windows and drive them with real input or read them back share the one desktop: a
# click or key lands on whatever window is in front or under the pointer, and another test's window can
# take the activation or cover what is read. Each of them runs with no other test beside it.
function(wine_desktop_tests)
  set_tests_properties(${ARGN} PROPERTIES RUN_SERIAL TRUE)
endfunction()

# add_wine_gtest(<name> SOURCES ... [LIBRARIES ...] [DESKTOP] [NEEDS_X86] [TIMEOUT <seconds>]): a
# GoogleTest program, run by the test <name> with all its cases in one process, and known case by case as
# well (see wine_gtest_run). DESKTOP marks it as one of the wine_desktop_tests; NEEDS_X86 as one that
# starts 32-bit programs.
function(add_wine_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DESKTOP;NEEDS_X86" "TIMEOUT" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} test_support GTest::gtest_main)
  set(needs_x86)
  if(arg_NEEDS_X86)
    set(needs_x86 NEEDS_X86)
  endif()
  wine_gtest_run(${name} TARGET ${name} ${needs_x86})
  if(arg_DESKTOP)
    wine_desktop_tests(${name})
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# wine_gtest_run(<name> TARGET <target> [FILTER <gtest filter>] [SUFFIX <text>] [DISPLAY_DPI <dpi>]
#                [NEEDS_X86]):
# the test <name> runs the (filtered) cases of <target> in one Wine process, with the display at
# <dpi> dots per inch when given. On a machine where it cannot run, it is declared as not run and its
# cases are not listed. When CTest starts, it also lists the cases and gives each a test
# named after it, "Suite.Case" followed by <text>; such a test reports its case's result from the run
# of <name> when that ran before it in the same CTest run, and otherwise runs its case alone, so that
# ctest -R 'Suite.Case' runs just that case. Properties set on <name> in the same folder carry over to
# the cases' tests, which are labelled "case" as well.
# CMake's gtest_discover_tests (3.25, PRE_TEST) also lists the cases and runs each alone, but it runs
# every case again after its program's run in the same ctest run, lists them outside the tests' Wine
# environment, gives a case only the first value of a property that holds a list, and ends the whole
# ctest run when one program's cases cannot be listed.
function(wine_gtest_run name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NEEDS_X86" "TARGET;FILTER;SUFFIX;DISPLAY_DPI" "")
  _wine_test_declared_not_run(${name} "${arg_NEEDS_X86}" not_run)
  if(not_run)
    return()
  endif()
  if(NOT arg_FILTER)
    set(arg_FILTER "*")
  endif()
  if(NOT arg_DISPLAY_DPI)
    set(arg_DISPLAY_DPI 0)
  endif()
  set(results ${CMAKE_CURRENT_BINARY_DIR}/${name}_results)
  add_test(NAME ${name}
    COMMAND bash ${WINE_GTEST_RUNNER} run ${results} $<TARGET_FILE:${arg_TARGET}> ${arg_FILTER} ${arg_DISPLAY_DPI})
  wine_test_properties(${name})
  if(NOT arg_DISPLAY_DPI EQUAL 0)
    _wine_display_dpi_restored()
    # Every program started meanwhile would see the changed resolution.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED display_dpi)
    wine_desktop_tests(${name})
  endif()
  # The cases' tests take the run's properties once the folder has set them all.
  cmake_language(EVAL CODE "
    cmake_language(DEFER CALL _wine_gtest_write_cases [[${name}]] [[${arg_TARGET}]] [[${results}]]
                   [[${arg_FILTER}]] [[${arg_SUFFIX}]] [[${arg_DISPLAY_DPI}]])")
endfunction()

# A run that changes the display's resolution puts it back itself; should it be stopped half-way, this
# test puts it back after every test that changes it.
function(_wine_display_dpi_restored)
  get_property(declared GLOBAL PROPERTY wine_display_dpi_restored SET)
  if(declared)
    return()
  endif()
  set_property(GLOBAL PROPERTY wine_display_dpi_restored TRUE)
  add_wine_test(display_dpi_restored COMMAND bash ${WINE_GTEST_RUNNER} restore-dpi)
  set_tests_properties(display_dpi_restored PROPERTIES FIXTURES_CLEANUP display_dpi)
endfunction()

# Writes the script that CTest runs when it starts, which lists the cases of run <name> and adds their
# tests with the run's properties.
function(_wine_gtest_write_cases name target results filter suffix dpi)
  set(properties "")
  foreach(property ENVIRONMENT ENVIRONMENT_MODIFICATION TIMEOUT RUN_SERIAL RESOURCE_LOCK FIXTURES_REQUIRED)
    get_test_property(${name} ${property} value)
    if(NOT value STREQUAL "NOTFOUND")
      string(APPEND properties " ${property} [==[${value}]==]")
    endif()
  endforeach()
  get_test_property(${name} LABELS labels)
  if(labels STREQUAL "NOTFOUND")
    set(labels "")
  endif()
  list(APPEND labels case)
  string(APPEND properties " LABELS [==[${labels}]==]")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake)
  file(GENERATE OUTPUT ${script} CONTENT "# Generated: the cases of ${name} as tests of their own.
set(run_name [==[${name}]==])
set(program [==[$<TARGET_FILE:${target}>]==])
set(results [==[${results}]==])
set(filter [==[${filter}]==])
set(suffix [==[${suffix}]==])
set(display_dpi [==[${dpi}]==])
set(runner [==[${WINE_GTEST_RUNNER}]==])
set(case_reporter [==[${WINE_GTEST_CASE}]==])
set(wine_environment [==[${WINE_TEST_ENVIRONMENT}]==])
set(wine_environment_modification [==[${WINE_TEST_ENVIRONMENT_MODIFICATION}]==])
set(cmake_command [==[${CMAKE_COMMAND}]==])
function(set_case_properties test)
  set_tests_properties(\${test} PROPERTIES${properties} DEPENDS [==[${name}]==]
                       SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\] ]==])
endfunction()
include([==[${CMAKE_SOURCE_DIR}/cmake/wine_gtest_cases.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
