// Immediate exit without running destructors, which other threads may still be using.
#include "platform/process_end.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_LEAK_CHECK_AT_END 1
#endif
#endif

namespace gfx {
namespace {
std::mutex endHookLock;
std::function<void()> endHook;
}  // namespace

void SetProcessEndHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> guard(endHookLock);
  endHook = std::move(hook);
}

void EndProcessNow() {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> guard(endHookLock);
    hook = std::exchange(endHook, nullptr);
  }
  if (hook) hook();
  std::fflush(nullptr);
#ifdef KORVANE_LEAK_CHECK_AT_END
  // _exit skips the sanitizer's own check at exit; a leak found here ends with its status.
  __lsan_do_leak_check();
#endif
  _exit(ProcessExitStatus().load());
}

}  // namespace gfx
