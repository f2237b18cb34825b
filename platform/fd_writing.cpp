// WriteAll over write(2) or a given stand-in.
#include "platform/fd_writing.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace gfx {

// Partial writes advance and go on: 10 bytes with 4 taken leave 6 for the next call. Size 0
// succeeds without calling write.
bool WriteAll(int fd, const void* data, std::size_t size, WriteCall write) {
  if (write == nullptr) write = ::write;
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, at, size);
    if (written < 0 && errno == EINTR) continue;
    // A repeated zero would otherwise loop forever.
    if (written <= 0) return false;
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace gfx
