// Byte-at-a-time reading of a file descriptor through a small buffer, retrying
// interrupted reads; nothing is read until a byte is asked for.
#pragma once

#include <cstddef>
#include <vector>

namespace gfx {

class FdReader {
 public:
  static constexpr int EndOfInput = -1;

  explicit FdReader(int fd) : fd_(fd) {}
  // The next byte, or EndOfInput once the descriptor has ended or failed.
  int ReadByte();

  // Without blocking: whether the descriptor has ended, reading ahead what has arrived so
  // that ReadByte still returns it. Read-ahead stops at ReadAheadLimit bytes; past that,
  // false.
  bool SourceEnded();
  static constexpr std::size_t ReadAheadLimit = std::size_t{1} << 20;

 private:
  static constexpr std::size_t ChunkSize = 512;

  int fd_;
  std::vector<unsigned char> buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace gfx
