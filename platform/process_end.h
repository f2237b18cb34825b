// Ending the process when the window closes or its input ends: whatever the main thread
// is doing, buffered output is flushed and the process exits, with status 0 unless a failure
// was recorded.
#pragma once

#include <functional>

namespace gfx {

// Runs just before the process ends, e.g. to report a summary; an empty one for none.
void SetProcessEndHook(std::function<void()> hook);
// The status EndProcessNow exits with instead of 0, once something the user asked for has
// failed along the way (a capture that stopped, say). The last one set counts.
void SetProcessEndStatus(int status);
[[noreturn]] void EndProcessNow();

}  // namespace gfx
