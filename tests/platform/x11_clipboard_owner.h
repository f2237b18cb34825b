// A child process that owns the X clipboard and hands out one text, as a terminal or an
// editor does after a copy; kept apart from the tests because Xlib's macros clash with
// GoogleTest's names.
#pragma once

#include <sys/types.h>

#include <string>

// Forks the owner and returns its pid once it holds the clipboard, or -1. Fork it before
// the test starts threads; end it with kill and waitpid.
pid_t StartClipboardOwner(const std::string& text);
