# The game tests start the real game on the build's resource archive.
add_dependencies(${t} resources)
# The program tests install the build into a temporary prefix with cmake.
target_compile_definitions(${t} PRIVATE TX_CMAKE_COMMAND="${CMAKE_COMMAND}")
