# The unit tests of the web build run under node with the host's files and environment.
# What cannot run there is left out, with the reason:
#   window_e2e, hostile and demo_playback's program runs: they start the desktop programs;
#   sdl_console_window_test, x11_close_request, x11_clipboard_owner: the SDL
#   window and the X server do not exist here;
#   headless_console_window_test, process_end_test, frame_capture_test: their death tests need
#   fork (and capture writes its frames as downloads here).
find_program(KORVANE_NODE node REQUIRED)
# A runner reports the tests that cannot run under node as skipped (skipped_tests.txt).
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANE_NODE} ${CMAKE_CURRENT_LIST_DIR}/node_runner.js)
# Node 20's fetch breaks emscripten's loader of this age: the tests compile synchronously.
add_link_options(-sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  --pre-js ${CMAKE_CURRENT_LIST_DIR}/node_environment.js)
add_library(korvane_node_process STATIC ${CMAKE_CURRENT_LIST_DIR}/node_process.c)
link_libraries(korvane_node_process)
set(KORVANE_SKIPPED_TEST_DIRS window_e2e hostile)
set(KORVANE_SKIPPED_TEST_FILES
  "sdl_console_window_test|x11_close_request|x11_clipboard_owner|headless_console_window_test|process_end_test|frame_capture_test")
