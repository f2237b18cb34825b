// BMP files read with one open and decoded by the drawing layer's decoder.
#pragma once

#include <memory>

#include "platform/gfx/bitmap.h"

namespace gfx {
class FileReadAhead;
}

// nullptr for a missing, unreadable (not a regular file), malformed or oversized file. The
// bytes come through `ahead` when given (its list names the file with gfx::MaxBmpFileBytes).
std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path, gfx::FileReadAhead* ahead = nullptr);
