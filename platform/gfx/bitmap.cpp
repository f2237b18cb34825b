// Bitmap construction, copies and fill.
#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace gfx {
namespace {

// calloc hands fresh pages from the system as they are, already zero: no pass over them.
std::uint32_t* ZeroedPixels(std::size_t count) {
  if (count == 0) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
  if (pixels == nullptr) throw std::bad_alloc();
  return pixels;
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(ZeroedPixels(PixelCount())) {}

Bitmap::Bitmap(const Bitmap& other) : width_(other.width_), height_(other.height_) {
  const std::size_t count = PixelCount();
  if (count == 0) return;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  if (pixels == nullptr) throw std::bad_alloc();
  std::memcpy(pixels, other.pixels_.get(), count * sizeof(std::uint32_t));
  pixels_.reset(pixels);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) *this = Bitmap(other);
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  pixels_ = std::move(other.pixels_);
  return *this;
}

void Bitmap::Fill(Colorref colour) {
  colour &= ColorMask;
  // A row that holds the colour already is only read. Clearing a fresh image to black then
  // writes nothing: its untouched pages stay shared zero pages instead of being allocated.
  const auto width = static_cast<std::size_t>(width_);
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* row = pixels_.get() + static_cast<std::size_t>(y) * width;
    if (!std::all_of(row, row + width, [colour](std::uint32_t p) { return p == colour; }))
      std::fill(row, row + width, colour);
  }
}

}  // namespace gfx
