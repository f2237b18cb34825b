// Bitmap-font text: cursor, glyph drawing and right-aligned numbers.
#include "core/glyph_text.h"

#include "core/viewer.h"

// Draws text into the scroll buffer one glyph cell at a time from a cursor kept in the viewer, so
// consecutive calls continue where the last one ended.
void SetGlyphCursor(Viewer& viewer, std::int16_t column, std::int16_t row) {
  viewer.glyphCursor.column = column;
  viewer.glyphCursor.row = row;
}

void DrawGlyphText(Viewer& viewer, std::string_view text) {
  GlyphCursorPosition& cursor = viewer.glyphCursor;
  for (const char ch : text) {
    const unsigned glyph = (static_cast<unsigned char>(ch) - 32u) & 0xFFu;
    viewer.surfaces.GlyphSet[glyph].DrawOnto(GlyphCellSize * cursor.column,
                                             GlyphCellSize * cursor.row, -1, -1, gfx::RopSrcCopy,
                                             viewer.surfaces.ScrollBuffer);
    cursor.column += 1;
    // After column 79 the cursor goes to column 0 of the next row; the row is not limited.
    if (cursor.column > GlyphLineCells - 1) {
      cursor.column = 0;
      cursor.row += 1;
    }
  }
}

std::string FormatRight(std::int32_t value, std::int16_t width) {
  const std::string padded = std::string(10, ' ') + std::to_string(value);
  if (width <= 0) return std::string();
  // Keeps the last width characters: in width 4, 7 becomes three blanks and a 7, and 12345 becomes
  // 2345.
  if (static_cast<std::size_t>(width) < padded.size()) return padded.substr(padded.size() - width);
  return padded;
}
