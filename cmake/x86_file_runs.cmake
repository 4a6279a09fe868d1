# Where the machine cannot run the x86 build's tests, the x64 build runs the tests that read built files
# (resources, version blocks, export tables, type libraries) a second time against the x86 build's files
# (x86_file); the checks take the architecture they expect from each file.
#
# x86_file_run(<program> FILTER <the file-reading suites> ENVIRONMENT <VARIABLE=file>...): the run
# <program>_of_x86, with the variables naming the x86 files and its cases named "Suite.Case@x86".
function(x86_file_run program)
  if(NOT ARCHITECTURE STREQUAL "x64" OR HOST_RUNS_X86)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILTER" "ENVIRONMENT")
  wine_gtest_run(${program}_of_x86 TARGET ${program} FILTER ${arg_FILTER} SUFFIX "@x86")
  set_property(TEST ${program}_of_x86 APPEND PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
endfunction()
