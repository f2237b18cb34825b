// Program start: the window, the surfaces, the assets and data files, then the area loop.
#pragma once

#include "core/command_line.h"

// Returns only when the viewer cannot start (with the exit status to use); otherwise the
// process ends when the window is closed or, headless, when standard input ends.
int RunViewer(const ViewerOptions& options);
