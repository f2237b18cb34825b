// The viewer's bitmap font for the demo set: 100 glyphs of 8 x 8 for character codes 32..131
// (glyph i draws code i + 32), white on black, of this project's own design.
#pragma once

#include "tools/demo_data/image.h"

namespace demo {

constexpr int GlyphCount = 100;
constexpr int GlyphSize = 8;

// Glyph 0..99; glyph 0 (the blank) is all black.
Image PaintGlyph(int glyph);

}  // namespace demo
