#include "platform/posix/fd_waiting.h"

#include <poll.h>

namespace gfx {

bool ReadWouldNotWait(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 1;  // not when nothing has arrived, nor when poll fails
}

}  // namespace gfx
