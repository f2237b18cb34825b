// JPEG and GIF pictures decoded from bytes in memory into our pixel format, after a header
// check that refuses sizes we will not allocate. A refused picture says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/bitmap.h"

namespace gfx {

enum class PictureRefusal {
  None,
  TooShort,            // the bytes end inside the headers
  BadSignature,        // no JPEG start of image or GIF signature
  BadMarker,           // a JPEG segment that is no marker or has a bad length
  NoFrameHeader,       // the JPEG scan or end comes before any frame header
  BadSize,             // a width or height of 0
  TooLarge,            // over the picture caps
  ImageOutsideScreen,  // the first GIF image does not lie within its logical screen
  BadBlock,            // a GIF block that is neither an extension nor an image
  BadLzwCodeSize,      // the GIF image data's code size is outside 2..8
  NoColorTable,        // a GIF image with neither a local nor a global colour table
  DecodeFailed,        // the headers passed; the library could not decode the data
};

const char* PictureRefusalName(PictureRefusal refusal);

// Pictures get a tighter pixel cap than bitmaps: no asset needs more.
constexpr std::size_t MaxPicturePixels = std::size_t{1} << 22;

struct PictureDecoded {
  std::unique_ptr<Bitmap> bitmap;  // null when refused
  PictureRefusal refusal = PictureRefusal::None;
};

// The header checks alone, which the decoders run first.
PictureRefusal CheckJpegHeader(const std::uint8_t* bytes, std::size_t size);
PictureRefusal CheckGifHeader(const std::uint8_t* bytes, std::size_t size);

PictureDecoded DecodeJpeg(const std::uint8_t* bytes, std::size_t size);
PictureDecoded DecodeGif(const std::uint8_t* bytes, std::size_t size);

}  // namespace gfx
