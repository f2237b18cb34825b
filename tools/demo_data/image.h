// The demo generator's picture record: 24-bit colours in top-down rows.
// Kept apart from the viewer's bitmaps so the generator builds on nothing but the standard library.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb Black{0, 0, 0};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row 0 is the top row

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb At(int x, int y) const { return Contains(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : Black; }
  void Set(int x, int y, Rgb c) {
    if (Contains(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = c;
  }
};

// Channel-wise mix of two colours, t in 0..1.
Rgb Mix(Rgb a, Rgb b, double t);
// Each channel scaled by f and clamped to 0..255.
Rgb Scale(Rgb c, double f);

}  // namespace demo
