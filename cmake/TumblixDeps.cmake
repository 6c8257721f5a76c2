# Third-party libraries, found once and offered as two link sets:
#   tx_deps_shared  SDL, ALSA, zlib, Ogg Vorbis shared; libjpeg, libpng, Lua static
#   tx_deps_static  every library Debian ships as a static archive, static
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL     REQUIRED sdl)
pkg_check_modules(VORBIS  REQUIRED vorbisfile vorbis ogg)
pkg_check_modules(PNG     REQUIRED libpng16)
pkg_check_modules(LUA     REQUIRED lua5.4)
pkg_check_modules(ZLIB    REQUIRED zlib)
# SDL's own sound library: the audio device hands its messages to the trace.
pkg_check_modules(ALSA    REQUIRED alsa)
pkg_check_modules(SDLSTAT REQUIRED sdl)  # for --static flags below

set(TX_LIBDIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})

function(tx_static_archive var name)
  find_library(${var} NAMES lib${name}.a PATHS ${TX_LIBDIR} NO_DEFAULT_PATH)
  if(NOT ${var})
    find_library(${var} NAMES lib${name}.a)
  endif()
  if(NOT ${var})
    message(FATAL_ERROR "static archive lib${name}.a not found (run scripts/setup.sh)")
  endif()
endfunction()

tx_static_archive(TX_JPEG_A    jpeg)
tx_static_archive(TX_PNG_A     png16)
tx_static_archive(TX_LUA_A     lua5.4)
tx_static_archive(TX_Z_A       z)
tx_static_archive(TX_SDL_A     SDL)
tx_static_archive(TX_OGG_A     ogg)
tx_static_archive(TX_VORBIS_A  vorbis)
tx_static_archive(TX_VORBISF_A vorbisfile)

# Headers every engine file may include.
add_library(tx_headers INTERFACE)
target_include_directories(tx_headers SYSTEM INTERFACE
  ${SDL_INCLUDE_DIRS} ${VORBIS_INCLUDE_DIRS} ${PNG_INCLUDE_DIRS} ${LUA_INCLUDE_DIRS} ${ALSA_INCLUDE_DIRS})
target_compile_options(tx_headers INTERFACE ${SDL_CFLAGS_OTHER})

add_library(tx_deps_shared INTERFACE)
target_link_libraries(tx_deps_shared INTERFACE
  ${TX_JPEG_A} ${TX_PNG_A} ${TX_LUA_A}
  ${SDL_LINK_LIBRARIES} ${VORBIS_LINK_LIBRARIES} ${ZLIB_LINK_LIBRARIES} ${ALSA_LINK_LIBRARIES}
  Threads::Threads m dl)

# libSDL.a's own dependencies, as pkg-config --static lists them, minus SDL.
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs-only-l sdl
  OUTPUT_VARIABLE TX_SDL_STATIC_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(TX_SDL_STATIC_LIBS)
list(REMOVE_ITEM TX_SDL_STATIC_LIBS -lSDL)
# SDL's text-mode driver, libcaca, and the terminal libraries under it ship as
# static archives too: linked in, they leave the static program needing only
# the X client, ALSA and PulseAudio libraries (which have no static archives).
tx_static_archive(TX_CACA_A    caca)
tx_static_archive(TX_SLANG_A   slang)
tx_static_archive(TX_NCURSES_A ncursesw)
tx_static_archive(TX_TINFO_A   tinfo)
set(_tx_sdl_static)
foreach(l ${TX_SDL_STATIC_LIBS})
  if(l STREQUAL "-lcaca")
    list(APPEND _tx_sdl_static ${TX_CACA_A} ${TX_SLANG_A} ${TX_NCURSES_A} ${TX_TINFO_A} ${TX_Z_A})
  else()
    list(APPEND _tx_sdl_static ${l})
  endif()
endforeach()
set(TX_SDL_STATIC_LIBS ${_tx_sdl_static})

add_library(tx_deps_static INTERFACE)
target_link_libraries(tx_deps_static INTERFACE
  ${TX_JPEG_A} ${TX_PNG_A} ${TX_LUA_A}
  ${TX_SDL_A} ${TX_VORBISF_A} ${TX_VORBIS_A} ${TX_OGG_A} ${TX_Z_A}
  ${TX_SDL_STATIC_LIBS} ${ALSA_LINK_LIBRARIES} Threads::Threads m dl)
target_link_options(tx_deps_static INTERFACE -static-libstdc++ -static-libgcc)
