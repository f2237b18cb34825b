// Writing a bitmap as an 8-bit RGB PNG file (the alpha-free frames the viewer captures). The
// desktop writes the file whole or not at all; the browser offers it as a download named after
// the path's last part.
#pragma once

#include <string>

#include "platform/gfx/bitmap.h"

namespace gfx {

// Writes `image` to `path` (on the desktop through a temporary name beside it, renamed when
// complete, so a reader never sees half a file). Returns an empty string, or the reason
// nothing was written. Safe to call from several threads at once on different paths.
std::string WritePng(const Bitmap& image, const std::string& path);

}  // namespace gfx
