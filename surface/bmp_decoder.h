// BMP files read with one open and decoded by the drawing layer's decoder.
#pragma once

#include <memory>

#include "platform/gfx/bitmap.h"

// nullptr for a missing, unreadable (not a regular file), malformed or oversized file.
std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path);
