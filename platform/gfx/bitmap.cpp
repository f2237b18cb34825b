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
  std::fill(pixels_.get(), pixels_.get() + PixelCount(), colour & ColorMask);
}

}  // namespace gfx
