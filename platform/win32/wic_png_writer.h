// 8-bit RGB PNG files through the Windows Imaging Component's PNG encoder.
#pragma once

#include <string>

#include "platform/gfx/bitmap.h"

namespace gfx {

// The whole bitmap to `path` (UTF-8); false when the file cannot be written.
bool WritePngWithWic(const Bitmap& image, const std::string& path);

}  // namespace gfx
