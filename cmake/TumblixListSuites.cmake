# Run as a script after a test program is linked (see TumblixTestSuites.cmake):
# lists the program's tests and writes OUT, the CTest file that registers one
# test per suite (and one per test matching ALONE), each writing its results
# to XML_DIR.
#   cmake -D EXE=... -D PREFIX=... -D ALONE=... -D OUT=... -D XML_DIR=... -P TumblixListSuites.cmake
execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
endif()

# The listing: "Suite." lines, each followed by its "  Test" lines; either
# may end in a "  # GetParam() = ..." comment.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_${suite})
  elseif(suite AND line MATCHES "^  ([^ ]+)$")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
# add(<ctest name> <gtest filter> <number of tests> <all disabled>)
macro(add name filter count disabled)
  string(REPLACE "/" "_" xml "${name}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==]"
    " [==[--gtest_output=xml:${XML_DIR}/${xml}.xml]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES COST ${count}")
  if(${disabled})
    string(APPEND script " DISABLED TRUE")
  endif()
  string(APPEND script ")\n")
endmacro()

foreach(suite IN LISTS suites)
  set(shared 0)
  set(enabled 0)
  set(apart "")
  foreach(test IN LISTS tests_${suite})
    set(off FALSE)
    if(suite MATCHES "^DISABLED_|/DISABLED_" OR test MATCHES "^DISABLED_")
      set(off TRUE)
    endif()
    if(ALONE AND "${suite}.${test}" MATCHES "${ALONE}")
      add("${PREFIX}.${suite}.${test}" "${suite}.${test}" 1 ${off})
      string(APPEND apart ":${suite}.${test}")
    else()
      math(EXPR shared "${shared} + 1")
      if(NOT off)
        math(EXPR enabled "${enabled} + 1")
      endif()
    endif()
  endforeach()
  if(shared GREATER 0)
    set(off FALSE)
    if(enabled EQUAL 0)
      set(off TRUE)
    endif()
    if(apart)
      string(SUBSTRING "${apart}" 1 -1 apart)
      set(apart "-${apart}")
    endif()
    add("${PREFIX}.${suite}" "${suite}.*${apart}" ${shared} ${off})
  endif()
endforeach()

file(WRITE "${OUT}" "${script}")
