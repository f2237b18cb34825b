// Immediate exit without running destructors, which other threads may still be using.
#include "platform/process_end.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace gfx {
namespace {
std::atomic<void (*)()> endHook{nullptr};
}

void SetProcessEndHook(void (*hook)()) { endHook.store(hook); }

void EndProcessNow() {
  if (void (*hook)() = endHook.exchange(nullptr)) hook();
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace gfx
