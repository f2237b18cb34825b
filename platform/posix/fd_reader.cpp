// Buffered reads on a POSIX descriptor.
#include "platform/posix/fd_reader.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/fd_waiting.h"

namespace gfx {
namespace {

// One read(2) appended to `buffer`, retrying interruptions; what read returned.
ssize_t ReadChunk(int fd, std::vector<unsigned char>& buffer, std::size_t chunk) {
  const std::size_t at = buffer.size();
  buffer.resize(at + chunk);
  ssize_t got;
  do {
    got = read(fd, buffer.data() + at, chunk);
  } while (got < 0 && errno == EINTR);
  buffer.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
  return got;
}

}  // namespace

int FdReader::ReadByte() {
  if (next_ < buffer_.size()) return buffer_[next_++];
  buffer_.clear();
  next_ = 0;
  if (ended_) return EndOfInput;
  if (ReadChunk(fd_, buffer_, ChunkSize) <= 0) {
    ended_ = true;
    return EndOfInput;
  }
  return buffer_[next_++];
}

bool FdReader::SourceEnded() {
  while (!ended_ && buffer_.size() - next_ < ReadAheadLimit) {
    if (!ReadWouldNotWait(fd_)) return false;  // nothing has arrived
    if (ReadChunk(fd_, buffer_, ChunkSize) <= 0) ended_ = true;
  }
  return ended_;
}

}  // namespace gfx
