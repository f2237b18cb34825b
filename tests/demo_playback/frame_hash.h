// A frame's fingerprint: FNV-1a over its pixels as 0xRRGGBB words, top row first, so that a
// frame read from a PNG file and one composed in memory hash alike.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t FrameHashStart = 14695981039346656037ull;

inline std::uint64_t HashRgbPixel(std::uint64_t hash, std::uint32_t rgb) {
  return (hash ^ (rgb & 0xFFFFFFu)) * 1099511628211ull;
}
