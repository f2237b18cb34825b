# The test side of the Windows build: GoogleTest (with its GTest:: targets) built from the
# sources that Debian's googletest package installs, and the test programs run under the
# emulator that the toolchain file names (Wine).
set(KORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KORVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# What checks Linux or POSIX behaviour only: the Linux build's end-to-end runs and window test
# (tests/win32 has its own), the SDL and X11 tests, and tests that make FIFOs or pipes.
set(KORVANE_SKIPPED_TEST_DIRS demo_playback window_e2e hostile)
set(KORVANE_SKIPPED_TEST_FILES
  "sdl_console_window_test|x11_close_request|x11_clipboard_owner|files_test|headless_console_window_test|process_end_test")
# Single cases of that kind:
set(KORVANE_SKIPPED_TEST_CASES
  # Windows refuses to open a folder as a file, so there is no failing read to report.
  RecordFieldReader.FailedReadLeavesTheTextAndIsReported
  # Runs the generator through a POSIX shell.
  DemoDataProgram.WritesWithASeedAndReportsMisuse
  # Expects the C library's "Not a directory" and a path joined with "/".
  CaptureSink.FirstFailureStopsTheCaptureWithOneLineAndAFailingEndStatus
  # Wine goes on reporting the files of a renamed folder under its old name; Windows does not.
  FolderWatchTest.AFolderRenamedWithinTheTreeReportsUnderItsNewName)

# Each test program runs as one test: listing its cases first, and then running each case
# alone, would start Wine once per case. Per-case time limits become one for the program.
function(gtest_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 KORVANE_GTEST "" "TEST_PREFIX" "PROPERTIES")
  list(JOIN KORVANE_SKIPPED_TEST_CASES ":" skipped)
  set(name "${KORVANE_GTEST_TEST_PREFIX}${target}")
  add_test(NAME ${name} COMMAND ${target} "--gtest_filter=-${skipped}")
  set(properties TIMEOUT 300)
  set(skip_value FALSE)
  foreach(item IN LISTS KORVANE_GTEST_PROPERTIES)
    if(skip_value)
      set(skip_value FALSE)
    elseif(item STREQUAL "TIMEOUT")
      set(skip_value TRUE)
    else()
      list(APPEND properties "${item}")
    endif()
  endforeach()
  set_tests_properties(${name} PROPERTIES ${properties})
endfunction()
