// Ending the process when the window closes or its input ends: whatever the main thread
// is doing, buffered output is flushed and the process exits with status 0.
#pragma once

#include <functional>

namespace gfx {

// Runs just before the process ends, e.g. to report a summary; an empty one for none.
void SetProcessEndHook(std::function<void()> hook);
[[noreturn]] void EndProcessNow();

}  // namespace gfx
