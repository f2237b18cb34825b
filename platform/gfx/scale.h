// Whole-number enlargement with nearest neighbour, for a window shown larger than its
// picture: each pixel becomes a factor x factor block.
#pragma once

#include "platform/gfx/bitmap.h"

namespace gfx {

// The largest whole factor at which a width x height picture fits in the screen; at least 1.
int FitScale(int screenWidth, int screenHeight, int width, int height);

// Draws `source` enlarged `factor` times into `target` with its top-left corner at (left, top),
// clipped to the target; what lies outside the enlarged picture is left as it is.
void ScaleInteger(const Bitmap& source, Bitmap& target, int factor, int left, int top);

}  // namespace gfx
