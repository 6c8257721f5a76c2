# The whole-program tests install the build and run the programs: they need
# them built first.
# The static program is not built with sanitizers (see TumblixPrograms.cmake).
foreach(_dep tumblix tumblix-static resources)
  if(TARGET ${_dep} AND NOT (TX_SANITIZE AND _dep STREQUAL "tumblix-static"))
    add_dependencies(${t} ${_dep})
  endif()
endforeach()

# record_journal: records the games under journals/ through the installed
# program (run by hand, never by CI; see journals/README).
add_executable(record_journal ${dir}/recorder/main.cpp ${dir}/RecordedGames.cpp ${dir}/BoardMoves.cpp)
tx_link_project(record_journal tx_deps_shared)
target_link_libraries(record_journal PRIVATE tx_test_support)
target_compile_definitions(record_journal PRIVATE TX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(record_journal tumblix resources)
