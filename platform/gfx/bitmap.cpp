// Bitmap construction and fill.
#include "platform/gfx/bitmap.h"

#include <algorithm>

namespace gfx {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

void Bitmap::Fill(Colorref colour) { std::fill(pixels_.begin(), pixels_.end(), colour & ColorMask); }

}  // namespace gfx
