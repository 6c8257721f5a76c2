# The framework tests make their theme music with libvorbisenc.
pkg_check_modules(TX_FRAMEWORK_VORBISENC REQUIRED vorbisenc)
target_link_libraries(${t} PRIVATE ${TX_FRAMEWORK_VORBISENC_LINK_LIBRARIES})
# A lifecycle test makes the interpreter's state constructor fail.
target_link_options(${t} PRIVATE "-Wl,--wrap=lua_newstate")
