# Run by CTest as it starts, for one run of a GoogleTest program (wine_gtest_run in wine_tests.cmake):
# lists the program's cases under Wine, once per build of the program, and adds a test for each.
set(case_list "${results}.list")
if(NOT EXISTS "${case_list}" OR "${program}" IS_NEWER_THAN "${case_list}")
  # Into a file, not a pipe: Wine's background processes may inherit it and outlive the listing.
  set(modifications "")
  foreach(modification IN LISTS wine_environment_modification)
    list(APPEND modifications --modify ${modification})
  endforeach()
  execute_process(
    COMMAND ${cmake_command} -E env ${modifications} ${wine_environment} bash ${runner} list ${program} ${filter}
    INPUT_FILE /dev/null
    OUTPUT_FILE "${case_list}.new"
    ERROR_QUIET
    RESULT_VARIABLE listed
    TIMEOUT 120)
  if(listed EQUAL 0)
    file(RENAME "${case_list}.new" "${case_list}")
  else()
    file(REMOVE "${case_list}.new")
    message(WARNING "The cases of ${run_name} could not be listed (${listed}); only the whole run is a test.")
  endif()
endif()
if(EXISTS "${case_list}")
  file(STRINGS "${case_list}" cases)
  foreach(case IN LISTS cases)
    add_test("${case}${suffix}" sh ${case_reporter} ${results} ${program} ${case} ${display_dpi})
    set_case_properties("${case}${suffix}")
  endforeach()
endif()
