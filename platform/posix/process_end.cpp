// Immediate exit without running destructors, which other threads may still be using.
#include "platform/process_end.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <utility>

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
  _exit(ProcessExitStatus().load());
}

}  // namespace gfx
