// Reading a bitmap's rows at a given bit depth, bottom row first, each row padded to 4 bytes,
// with a colour table for 8 bits and less: the layout of an uncompressed BMP file's pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmap.h"

namespace gfx {

bool IsRowDepth(int bitCount);  // 1, 4, 8, 16, 24 or 32
// Bytes per row: bits rounded up to whole 32-bit words.
std::size_t RowStride(int width, int bitCount);
// Entries in the colour table: 2^bitCount for 8 bits and less, else 0.
int ColorTableEntries(int bitCount);

// Writes Height() rows of RowStride bytes into `out` (outSize must hold them) and, for 8 bits
// and less, the colour table as blue, green, red, 0 quads into `colorTable` (4 bytes an entry;
// may be null). Colours without an exact table entry take the nearest one; 16 bits is 5-5-5.
// Returns the number of rows written: 0 for an empty bitmap, a bad depth or a short buffer.
int ReadRows(const Bitmap& bitmap, int bitCount, std::uint8_t* out, std::size_t outSize,
             std::uint8_t* colorTable);

}  // namespace gfx
