# The two programs, from the same sources: tumblix links SDL, zlib and Ogg
# Vorbis shared and libjpeg, libpng and Lua static; tumblix-static links every
# library that Debian ships as a static archive statically.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/main.cpp)
  foreach(prog tumblix tumblix-static)
    add_executable(${prog} ${CMAKE_SOURCE_DIR}/game/main.cpp)
    # Exported symbols give the crash report names instead of bare addresses.
    set_target_properties(${prog} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                                             ENABLE_EXPORTS ON)
  endforeach()
  tx_link_project(tumblix tx_deps_shared)
  tx_link_project(tumblix-static tx_deps_static)
  if(TX_SANITIZE)
    # The sanitizer runtimes do not combine with a static C++ runtime.
    set_target_properties(tumblix-static PROPERTIES EXCLUDE_FROM_ALL ON)
    install(TARGETS tumblix RUNTIME DESTINATION bin)
  else()
    install(TARGETS tumblix tumblix-static RUNTIME DESTINATION bin)
  endif()
endif()
