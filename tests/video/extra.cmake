# The tests on a real X server read SDL's window back through Xlib and write
# what they see as a PNG.
target_link_libraries(${t} PRIVATE X11)
