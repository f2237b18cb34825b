// Draws the text layer onto the window image: white glyphs on black cells over the picture
// restored from the back buffer, and the input caret. The glyphs come from the backend's
// font, through a GlyphSource; without one, cells are blank.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/text_layer.h"

namespace gfx {

// A backend's font, rendering one character at a time.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Fills `cover` (width x TextLineHeight, row by row, 0..255, already zero) with the
  // character drawn white on black over its cells; width is 8 pixels a cell.
  virtual void Render(char32_t codePoint, int width, std::uint8_t* cover) = 0;
};

class TextPainter {
 public:
  TextPainter() = default;
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Glyphs are rendered once a character and kept; no font (nullptr) draws blank cells.
  void SetFont(std::unique_ptr<GlyphSource> font);
  bool HasFont() const { return font_ != nullptr; }

  // Brings the window image up to date with the layer's changed lines (all of them when
  // `full`, after restoring the whole picture from the back buffer), then takes the changes.
  void Paint(Bitmap& windowImage, const Bitmap& backBuffer, TextLayer& text, bool caretVisible,
             bool full);

 private:
  struct Glyph {
    int width = 0;                   // pixels: 8 per cell
    std::vector<std::uint8_t> cover; // width x TextLineHeight, 0..255
  };

  const Glyph* GlyphFor(char32_t codePoint, int cells);
  void DrawLine(Bitmap& image, const TextLine& line, int top);

  std::unique_ptr<GlyphSource> font_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace gfx
