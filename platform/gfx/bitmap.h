// A bitmap that owns its pixels: one 32-bit format for every image in the viewer.
// Pixels are stored as COLORREF values (red bits 0-7, green 8-15, blue 16-23, top byte 0).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace gfx {

using Colorref = std::uint32_t;

constexpr Colorref Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Colorref{red} | (Colorref{green} << 8) | (Colorref{blue} << 16);
}
constexpr std::uint8_t RedOf(Colorref c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(Colorref c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(Colorref c) { return (c >> 16) & 0xFF; }

constexpr Colorref ColorMask = 0x00FFFFFF;

class Bitmap {
 public:
  // Larger images are refused by the decoders and never allocated.
  static constexpr int MaxDimension = 16384;
  static constexpr std::size_t MaxPixels = std::size_t{1} << 24;

  // Whether a decoder or a region copy may make an image of this size.
  static bool AcceptsSize(long long width, long long height, std::size_t maxPixels = MaxPixels) {
    return width > 0 && height > 0 && width <= MaxDimension && height <= MaxDimension &&
           static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) <=
               maxPixels;
  }

  Bitmap() = default;
  // A black bitmap; negative sizes count as 0. The pixels come zeroed from the allocator, so
  // a large image costs nothing until it is drawn on.
  Bitmap(int width, int height);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  std::uint32_t* Row(int y) {
    assert(y >= 0 && y < height_);
    return pixels_.get() + static_cast<std::size_t>(y) * width_;
  }
  const std::uint32_t* Row(int y) const {
    assert(y >= 0 && y < height_);
    return pixels_.get() + static_cast<std::size_t>(y) * width_;
  }
  std::uint32_t* Data() { return pixels_.get(); }
  const std::uint32_t* Data() const { return pixels_.get(); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the bitmap: 0 read, writes ignored.
  Colorref PixelAt(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  void SetPixel(int x, int y, Colorref colour) {
    if (Contains(x, y)) Row(y)[x] = colour & ColorMask;
  }
  void Fill(Colorref colour);

 private:
  int width_ = 0;
  int height_ = 0;
  struct FreePixels {
    void operator()(std::uint32_t* pixels) const { std::free(pixels); }
  };
  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * height_; }

  std::unique_ptr<std::uint32_t[], FreePixels> pixels_;
};

}  // namespace gfx
