# The message box is also shown on a real X server over the build's own
# archive, read back from the window through the video tests' X11 helper.
target_sources(${t} PRIVATE ${CMAKE_SOURCE_DIR}/tests/video/X11Screen.cpp)
target_link_libraries(${t} PRIVATE X11)
add_dependencies(${t} resources)
