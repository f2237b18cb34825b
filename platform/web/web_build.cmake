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
