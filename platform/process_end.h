// Ending the process when the window closes or its input ends: whatever the main thread
// is doing, buffered output is flushed and the process exits with status 0.
#pragma once

namespace gfx {

// Runs just before the process ends, e.g. to report a summary; nullptr for none.
void SetProcessEndHook(void (*hook)());
[[noreturn]] void EndProcessNow();

}  // namespace gfx
