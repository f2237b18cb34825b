// Our pixels in the byte order of a common screen format: 32-bit words 0x00RRGGBB, where a
// COLORREF is 0x00BBGGRR. The window backends hand their image to the screen this way.
#pragma once

#include <cstddef>

#include "platform/gfx/bitmap.h"

namespace gfx {

// Writes the top-left width x height pixels of `source` (clipped to it) as 0x00RRGGBB words
// into `target`, row after row `targetPitch` bytes apart; the bytes past each row are left.
void CopyAsXrgb(const Bitmap& source, int width, int height, void* target, std::size_t targetPitch);

}  // namespace gfx
