// Ending the process when the window closes or its input ends: whatever the main thread
// is doing, buffered output is flushed and the process exits, with status 0 unless a
// failure along the way set another.
#pragma once

namespace gfx {

// Runs just before the process ends, e.g. to report a summary; nullptr for none.
void SetProcessEndHook(void (*hook)());
// The status EndProcessNow exits with; the last one set counts.
void SetProcessExitStatus(int status);
[[noreturn]] void EndProcessNow();

}  // namespace gfx
