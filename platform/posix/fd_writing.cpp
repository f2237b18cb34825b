// WriteAll over write(2) or a given stand-in.
#include "platform/posix/fd_writing.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace gfx {
namespace {
long SystemWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
}  // namespace

bool WriteAll(int fd, const void* data, std::size_t size, WriteCall write) {
  if (write == nullptr) write = SystemWrite;
  const auto* at = static_cast<const std::uint8_t*>(data);
  // A size of zero succeeds without calling write, so `data` may then be null.
  while (size > 0) {
    const long written = write(fd, at, size);
    // An interrupted call wrote nothing, so the same range is tried again; errno counts only after
    // a negative return.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace gfx
