// Immediate exit without running destructors, which other threads may still be using.
#include "platform/process_end.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace gfx {
namespace {
std::atomic<void (*)()> endHook{nullptr};
std::atomic<int> exitStatus{0};
}

void SetProcessEndHook(void (*hook)()) { endHook.store(hook); }

void SetProcessExitStatus(int status) { exitStatus.store(status); }

void EndProcessNow() {
  if (void (*hook)() = endHook.exchange(nullptr)) hook();
  std::fflush(nullptr);
  _exit(exitStatus.load());
}

}  // namespace gfx
