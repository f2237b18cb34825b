// Blits between bitmaps: nearest-neighbour scaling and ternary raster operations that
// combine source and destination, clipped at both bitmaps' edges.
#pragma once

#include <cstdint>

#include "platform/gfx/bitmap.h"

namespace gfx {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Ternary raster-operation codes: bits 16-23 hold the result table, indexed by 4P + 2S + D.
constexpr std::uint32_t RopSrcCopy = 0xCC0020;
constexpr std::uint32_t RopSrcAnd = 0x8800C6;
constexpr std::uint32_t RopSrcPaint = 0xEE0086;

// A code whose result depends on the pattern (a brush), which blits do not take.
bool RopUsesPattern(std::uint32_t rop);

// Draws the `from` rectangle of `source` into the `to` rectangle of `target`, scaled by
// nearest neighbour (rows and columns dropped or repeated) and combined by `rop`.
// Destination pixels outside the target, or whose sample lies outside the source, are left
// alone. Empty rectangles draw nothing. Returns false, drawing nothing, for a pattern code.
bool StretchBlit(Bitmap& target, Rect to, const Bitmap& source, Rect from, std::uint32_t rop);

// The whole of `source` at its own size with its top-left corner at (x, y).
bool Blit(Bitmap& target, int x, int y, const Bitmap& source, std::uint32_t rop);

}  // namespace gfx
