// Lines and rectangles drawn with a one-pixel pen and a solid or hollow brush.
#pragma once

#include <optional>

#include "platform/gfx/bitmap.h"

namespace gfx {

// From (x1, y1) towards (x2, y2); the end point itself is not drawn, so polylines meet cleanly.
void DrawLine(Bitmap& target, int x1, int y1, int x2, int y2, Colorref pen);

// Covers columns left..right-1 and rows top..bottom-1 (exclusive bounds, swapped when
// reversed): the pen draws the one-pixel border, the brush (if any) fills the inside.
void DrawRectangle(Bitmap& target, int left, int top, int right, int bottom, Colorref pen,
                   std::optional<Colorref> brush);

}  // namespace gfx
