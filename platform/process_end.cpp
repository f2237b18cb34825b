// Immediate exit without running destructors, which other threads may still be using.
#include "platform/process_end.h"

#include <unistd.h>

#include <cstdio>

namespace gfx {

void EndProcessNow() {
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace gfx
