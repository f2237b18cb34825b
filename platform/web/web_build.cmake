# The web build (emcmake): the browser stands in for SDL, libpng and the system's decoders.
# Single-threaded, so that any static host serves it without special headers.
add_compile_options(-fexceptions)
set(KORVANE_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# GoogleTest from Debian's sources, built with this toolchain.
set(KORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${KORVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
  target_compile_options(${lib} PRIVATE -w)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()

# Test programs run under node, through a runner that reports the tests which cannot run
# there as skipped.
find_program(KORVANE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANE_NODE} ${PROJECT_SOURCE_DIR}/tests/web/node_runner.js)
# They run with the host's files (fixtures, scratch folders) and its
# environment. Node 20's fetch breaks emscripten's loader of this age: compile synchronously.
set(KORVANE_NODE_TEST_LINK_OPTIONS -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  --pre-js ${CMAKE_CURRENT_LIST_DIR}/node_environment.js)
