# The unit tests in the web build run under node with the host's files and environment.
# What cannot run there is left out, with the reason:
#   window_e2e, demo_playback, hostile: they start the desktop programs as child processes;
#   sdl_console_window_test, x11_close_request, x11_clipboard_owner, pinned_libraries: the SDL
#   window and the X server do not exist here;
#   headless_console_window_test, process_end_test, frame_capture_test: their death tests need
#   fork (and capture writes its frames as downloads here).
add_link_options(${KORVANE_NODE_TEST_LINK_OPTIONS})
add_library(korvane_node_process STATIC ${CMAKE_CURRENT_LIST_DIR}/node_process.c)
link_libraries(korvane_node_process)
set(KORVANE_WEB_SKIPPED_TEST_DIRS window_e2e demo_playback hostile)
set(KORVANE_WEB_SKIPPED_TEST_FILES
  "sdl_console_window_test|x11_close_request|x11_clipboard_owner|pinned_libraries|headless_console_window_test|process_end_test|frame_capture_test")
