// Whether two bitmaps hold the same pixels at the same size, and a fingerprint for tests that
// compare many frames without keeping them (a frame is 736 KB).
#pragma once

#include <cstdint>

#include "platform/gfx/bitmap.h"

inline bool SamePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Row(y)[x] != b.Row(y)[x]) return false;
  return true;
}

// FNV-1a over the size and the pixels.
inline std::uint64_t PixelFingerprint(const gfx::Bitmap& image) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (word >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  mix(static_cast<std::uint32_t>(image.Width()));
  mix(static_cast<std::uint32_t>(image.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) mix(image.Row(y)[x]);
  return hash;
}
