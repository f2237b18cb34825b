// Buffered reads on a POSIX descriptor.
#include "platform/posix/fd_reader.h"

#include <unistd.h>

#include <cerrno>

namespace gfx {

int FdReader::ReadByte() {
  if (next_ < end_) return buffer_[next_++];
  if (ended_) return EndOfInput;
  for (;;) {
    const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 1;
      end_ = static_cast<std::size_t>(got);
      return buffer_[0];
    }
    if (got < 0 && errno == EINTR) continue;
    ended_ = true;
    return EndOfInput;
  }
}

}  // namespace gfx
