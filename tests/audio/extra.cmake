# The audio tests make their Ogg Vorbis fixtures with libvorbisenc, and play
# the generated resource archive's sounds when the build has made it.
pkg_check_modules(TX_AUDIO_VORBISENC REQUIRED vorbisenc)
target_link_libraries(${t} PRIVATE ${TX_AUDIO_VORBISENC_LINK_LIBRARIES})
target_compile_definitions(${t} PRIVATE TX_ARCHIVE_PATH="${CMAKE_BINARY_DIR}/Resources/kerbon.orz")
if(TARGET resources AND NOT TX_SANITIZE STREQUAL "thread")
  add_dependencies(${t} resources)
endif()
