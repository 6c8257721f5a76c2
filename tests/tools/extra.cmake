# The generator's tests call its producers and writers directly (pictures,
# sounds, encoders, the archive writer; kerbgen_parts brings cairo, libzip
# and libvorbisenc with them), run the generator itself and read the archive
# the build made.
target_link_libraries(${t} PRIVATE kerbgen_parts)
target_compile_definitions(${t} PRIVATE TX_KERBGEN="$<TARGET_FILE:kerbgen>")
add_dependencies(${t} resources)
target_compile_definitions(${t} PRIVATE TX_PARTNER_URL="${TX_PARTNER_URL}")
# The look tool composes every screen from the archive; a test runs it.
target_compile_definitions(${t} PRIVATE TX_KERBSHEET="$<TARGET_FILE:kerbsheet>")
add_dependencies(${t} kerbsheet)
