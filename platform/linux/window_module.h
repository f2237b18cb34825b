// The entry point of the window module (korvane-window.so), which holds the SDL window, its
// font and the X11 helpers, so that the program loads their libraries only for a window.
#pragma once

#include "platform/console_window.h"

// A new window console, owned by the caller; nullptr when no display can be opened.
extern "C" gfx::ConsoleWindow* korvane_create_windowed_console();

namespace gfx {
inline constexpr const char* WindowModuleFile = "korvane-window.so";
inline constexpr const char* WindowModuleEntry = "korvane_create_windowed_console";
}  // namespace gfx
