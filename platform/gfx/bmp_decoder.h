// BMP files decoded from their bytes: 1, 4, 8, 16, 24 and 32 bits, bottom-up and top-down,
// RLE4, RLE8 and bit fields. A file that is refused says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/bitmap.h"

namespace gfx {

enum class BmpRefusal {
  None,
  TooShort,                // the file ends inside its headers
  BadMagic,                // no "BM"
  BadHeaderSize,           // an information header of a size no BMP version has
  BadSize,                 // a width or height of 0, or a negative width
  TooLarge,                // over the side, pixel or file-size cap
  UnsupportedDepth,        // bits per pixel other than 1, 4, 8, 16, 24, 32
  UnsupportedCompression,  // a compression this depth cannot have, or none we read
  BadColorTable,           // more colours than the depth can index, or a table past the end
  BadBitFields,            // a zero mask or masks that overlap
  PixelsPastEnd,           // the pixel rows (or the run data) end before the image does
  RleOverrun,              // a run or a jump that leaves the image
  IndexPastColorTable,     // a pixel names a colour the table does not hold
};

const char* BmpRefusalName(BmpRefusal refusal);

// Files larger than this are refused unread.
constexpr std::size_t MaxBmpFileBytes = std::size_t{256} << 20;

struct BmpDecoded {
  std::unique_ptr<Bitmap> bitmap;  // null when refused
  BmpRefusal refusal = BmpRefusal::None;
};

BmpDecoded DecodeBmp(const std::uint8_t* bytes, std::size_t size);

}  // namespace gfx
