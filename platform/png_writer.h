// PNG files of a bitmap, 8-bit RGB. The desktop writes the file whole or not at all; the
// browser offers it as a download named after the path's last part.
#pragma once

#include <string>
#include <system_error>

#include "platform/gfx/bitmap.h"

namespace gfx {

// False when the image is empty or the file cannot be written, with the reason in `error`
// when given.
bool WritePng(const Bitmap& image, const std::string& path, std::error_code* error = nullptr);

}  // namespace gfx
