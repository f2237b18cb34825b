// Byte-at-a-time reading of a file descriptor through a small buffer, retrying
// interrupted reads; nothing is read until a byte is asked for.
#pragma once

#include <array>
#include <cstddef>

namespace gfx {

class FdReader {
 public:
  static constexpr int EndOfInput = -1;

  explicit FdReader(int fd) : fd_(fd) {}
  // The next byte, or EndOfInput once the descriptor has ended or failed.
  int ReadByte();

 private:
  int fd_;
  std::array<unsigned char, 512> buffer_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace gfx
