// Bitmap-font text: cursor, glyph drawing and right-aligned numbers.
#include "core/glyph_text.h"

#include "core/viewer_surfaces.h"

GlyphCursorPosition GlyphCursor;

void SetGlyphCursor(std::int16_t column, std::int16_t row) {
  GlyphCursor.column = column;
  GlyphCursor.row = row;
}

void DrawGlyphText(std::string_view text) {
  for (const char ch : text) {
    const unsigned glyph = (static_cast<unsigned char>(ch) - 32u) & 0xFFu;
    GlyphSet[glyph].DrawOnto(GlyphCellSize * GlyphCursor.column, GlyphCellSize * GlyphCursor.row, -1,
                             -1, SRCCOPY, ScrollBuffer);
    GlyphCursor.column += 1;
    if (GlyphCursor.column > GlyphLineCells - 1) {
      GlyphCursor.column = 0;
      GlyphCursor.row += 1;
    }
  }
}

std::string FormatRight(std::int32_t value, std::int16_t width) {
  const std::string padded = std::string(10, ' ') + std::to_string(value);
  if (width <= 0) return std::string();
  if (static_cast<std::size_t>(width) < padded.size()) return padded.substr(padded.size() - width);
  return padded;
}

void ResetGlyphCursor() { GlyphCursor = {}; }
