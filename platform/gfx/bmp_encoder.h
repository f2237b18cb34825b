// A bitmap as the bytes of an uncompressed BMP file at 1-32 bits per pixel, in the three parts
// a file is written in: the file header, the information header with its colour table, and
// the rows. No file I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap.h"

namespace gfx {

enum class BmpEncodeFailure {
  None,
  BadDepth,     // not 1, 4, 8, 16, 24 or 32 bits
  OutOfMemory,  // no room for the rows
  NoRowsRead,   // no image, or its rows could not be read at the depth
};

struct BmpEncoded {
  std::vector<std::uint8_t> fileHeader;
  std::vector<std::uint8_t> info;  // information header and colour table
  std::vector<std::uint8_t> rows;
  BmpEncodeFailure failure = BmpEncodeFailure::None;
};

// An absent image describes itself as 0 x 0 at 0 bits; a bit count of 0 is the image's own 32.
BmpEncoded EncodeBmp(const Bitmap* image, int bitCount);

}  // namespace gfx
