// Text drawn into the scroll buffer with the viewer's own 8 x 8 bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Viewer;

inline constexpr int GlyphCellSize = 8;
inline constexpr int GlyphLineCells = 80;

struct GlyphCursorPosition {
  std::int32_t column = 0;
  std::int32_t row = 0;
};

void SetGlyphCursor(Viewer& viewer, std::int16_t column, std::int16_t row);
// Each byte is one character: glyph (c - 32) AND 255, drawn at the cursor as a plain copy.
void DrawGlyphText(Viewer& viewer, std::string_view text);
// The decimal value right-aligned in `width` characters; leading digits are lost when it is
// too long. A width of 0 or less gives an empty string.
std::string FormatRight(std::int32_t value, std::int16_t width);
