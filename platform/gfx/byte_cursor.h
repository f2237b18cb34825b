// Reading a byte buffer front to back, or at an offset, never past its end: every read says
// whether the bytes were there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// Walks a borrowed byte buffer, which must outlive the cursor. Every move and read checks the
// bytes left first, and on failure returns false with position and output untouched. This keeps
// at_ at or below size_, so the subtraction in Remaining cannot wrap. Here does no check of its
// own: only Remaining bytes may be read from it.
class ByteCursor {
 public:
  ByteCursor(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::size_t Size() const { return size_; }
  std::size_t Offset() const { return at_; }
  std::size_t Remaining() const { return size_ - at_; }
  const std::uint8_t* Here() const { return bytes_ + at_; }

  bool Seek(std::size_t offset) {
    // An offset equal to the size is allowed and leaves nothing to read.
    if (offset > size_) return false;
    at_ = offset;
    return true;
  }
  bool Skip(std::size_t count) {
    // Compared with what is left, because at_ + count could wrap around.
    if (count > Remaining()) return false;
    at_ += count;
    return true;
  }
  bool Byte(unsigned& out) {
    if (Remaining() < 1) return false;
    out = bytes_[at_++];
    return true;
  }
  bool Le16(unsigned& out) {
    if (Remaining() < 2) return false;
    // Bytes 34 12 give 0x1234.
    out = bytes_[at_] | (unsigned{bytes_[at_ + 1]} << 8);
    at_ += 2;
    return true;
  }
  bool Be16(unsigned& out) {
    if (Remaining() < 2) return false;
    out = (unsigned{bytes_[at_]} << 8) | bytes_[at_ + 1];
    at_ += 2;
    return true;
  }
  bool Le32(std::uint32_t& out) {
    if (Remaining() < 4) return false;
    out = std::uint32_t{bytes_[at_]} | (std::uint32_t{bytes_[at_ + 1]} << 8) |
          (std::uint32_t{bytes_[at_ + 2]} << 16) | (std::uint32_t{bytes_[at_ + 3]} << 24);
    at_ += 4;
    return true;
  }
  bool Be32(std::uint32_t& out) {
    if (Remaining() < 4) return false;
    out = (std::uint32_t{bytes_[at_]} << 24) | (std::uint32_t{bytes_[at_ + 1]} << 16) |
          (std::uint32_t{bytes_[at_ + 2]} << 8) | std::uint32_t{bytes_[at_ + 3]};
    at_ += 4;
    return true;
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace gfx
