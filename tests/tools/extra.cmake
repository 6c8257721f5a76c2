# The sound generator's sources are built into the tests, which inspect its
# output directly; libvorbisenc comes with them.
pkg_check_modules(TX_VORBENC REQUIRED vorbisenc)
file(GLOB _tx_sound_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/kerbgen/Sound*.cpp)
target_sources(${t} PRIVATE ${_tx_sound_srcs})
target_include_directories(${t} SYSTEM PRIVATE ${TX_VORBENC_INCLUDE_DIRS})
target_link_libraries(${t} PRIVATE ${TX_VORBENC_LINK_LIBRARIES})
