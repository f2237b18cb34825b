// Ending the process when the window closes or its input ends: whatever the main thread
// is doing, buffered output is flushed and the process exits, with status 0 unless a
// failure along the way set another.
#pragma once

#include <atomic>
#include <functional>

namespace gfx {

// Runs just before the process ends, e.g. to report a summary; an empty one for none.
void SetProcessEndHook(std::function<void()> hook);
// The status EndProcessNow exits with; the last one set counts.
inline std::atomic<int>& ProcessExitStatus() {
  static std::atomic<int> status{0};
  return status;
}
[[noreturn]] void EndProcessNow();

}  // namespace gfx
