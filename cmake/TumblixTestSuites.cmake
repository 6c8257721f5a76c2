# tx_add_suite_tests(<target> <prefix> [ALONE <regex>]): registers the test
# suites of the GoogleTest program <target> with CTest, one test per suite,
# named <prefix>.<suite>, which runs the suite's tests in one process. A
# test whose full name (<suite>.<test>) matches the ALONE regex keeps a
# process of its own instead. The program lists its tests after each link;
# each run writes its results as XML to <build>/gtest-results/<name>.xml,
# which the test command totals test by test.
set(TX_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/TumblixListSuites.cmake)

function(tx_add_suite_tests target prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ALONE" "")
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${ctest_file}
    COMMAND ${CMAKE_COMMAND}
      -D "EXE=$<TARGET_FILE:${target}>"
      -D "PREFIX=${prefix}"
      -D "ALONE=${arg_ALONE}"
      -D "OUT=${ctest_file}"
      -D "XML_DIR=${CMAKE_BINARY_DIR}/gtest-results"
      -P ${TX_SUITE_LISTER}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n"
    "  include(\"${ctest_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
