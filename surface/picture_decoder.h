// JPEG and GIF pictures decoded from bytes in memory by SDL2_image into our pixel format,
// after a header check that refuses sizes we will not allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/bitmap.h"

// nullptr for a picture the decoder cannot read or whose header names an oversized image.
std::unique_ptr<gfx::Bitmap> DecodeJpeg(const std::uint8_t* bytes, std::size_t size);
std::unique_ptr<gfx::Bitmap> DecodeGif(const std::uint8_t* bytes, std::size_t size);
