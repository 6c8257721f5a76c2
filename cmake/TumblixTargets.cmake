# Compile settings shared by every target of the project, and the helpers
# that turn a folder of sources into a library, a test program, a benchmark
# or a fuzz target.

add_library(tx_options INTERFACE)
target_compile_options(tx_options INTERFACE -Wall -Wextra)
if(TX_WERROR)
  target_compile_options(tx_options INTERFACE -Werror)
endif()
target_include_directories(tx_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(tx_options INTERFACE
  TX_COMPANY_NAME="${TX_COMPANY_NAME}"
  TX_COMPANY_URL="${TX_COMPANY_URL}")

# A fuzz build instruments every library for coverage, so the fuzzer sees
# the parsers' branches and not only the entry point's.
if(TX_FUZZ)
  target_compile_options(tx_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(TX_SANITIZE)
  string(REPLACE "," ";" _tx_san "${TX_SANITIZE}")
  set(_tx_san_flags -fsanitize=${TX_SANITIZE} -fno-omit-frame-pointer)
  if("address" IN_LIST _tx_san OR "undefined" IN_LIST _tx_san)
    list(APPEND _tx_san_flags -fno-sanitize-recover=all)
  endif()
  # Line tables are all a sanitizer's stack needs to name file and line;
  # full debug information only makes the objects and the links bigger.
  list(APPEND _tx_san_flags -g1)
  target_compile_options(tx_options INTERFACE ${_tx_san_flags})
  target_link_options(tx_options INTERFACE -fsanitize=${TX_SANITIZE})
endif()

# tx_add_module(<name> <folder>...): one static library from every .cpp in
# the folders. Sources are globbed so that adding a file needs no edit here.
function(tx_add_module name)
  set(srcs)
  foreach(dir ${ARGN})
    file(GLOB _s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND srcs ${_s})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC tx_options tx_headers)
endfunction()

# The libraries of the project, in link order, each kept whole so that every
# translation unit with a class-registering static initialiser stays in.
function(tx_register_module name)
  get_property(mods GLOBAL PROPERTY TX_MODULES)
  set_property(GLOBAL PROPERTY TX_MODULES ${name} ${mods})
endfunction()

function(tx_link_project target deps)
  get_property(mods GLOBAL PROPERTY TX_MODULES)
  foreach(m ${mods})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
  target_link_libraries(${target} PRIVATE tx_options tx_headers ${deps})
endfunction()

# tx_add_fuzzer(<name> <source>): the parser entry point
# LLVMFuzzerTestOneInput in <source>. Every build gets a replay program that
# runs the checked-in corpus tests/fuzz/corpus/<name> as a test; with
# TX_FUZZ (a clang build) a real libFuzzer program is built too.
function(tx_add_fuzzer name source)
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  add_executable(replay_${name} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  tx_link_project(replay_${name} tx_deps_shared)
  if(TX_TESTS)
    add_test(NAME fuzz_replay.${name} COMMAND replay_${name} ${corpus})
  endif()
  if(TX_FUZZ)
    add_executable(fuzz_${name} ${source})
    tx_link_project(fuzz_${name} tx_deps_shared)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
