// BMP files decoded by SDL2's loader into our pixel format, after a header check that
// refuses sizes we will not allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/bitmap.h"

// nullptr for a missing, unreadable, malformed or oversized file.
std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path);
// The same for a file's bytes in memory.
std::unique_ptr<gfx::Bitmap> DecodeBmp(const std::uint8_t* bytes, std::size_t size);
