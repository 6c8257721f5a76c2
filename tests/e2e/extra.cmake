# The whole-program tests install the build and run the programs: they need
# them built first.
# The static program is not built with sanitizers (see TumblixPrograms.cmake).
foreach(_dep tumblix tumblix-static resources)
  if(TARGET ${_dep} AND NOT (TX_SANITIZE AND _dep STREQUAL "tumblix-static"))
    add_dependencies(${t} ${_dep})
  endif()
endforeach()
