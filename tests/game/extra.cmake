# The game tests start the real game on the build's resource archive.
add_dependencies(${t} resources)
