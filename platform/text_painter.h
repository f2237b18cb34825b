// Draws the text layer onto the window image: white glyphs on black cells over the picture
// restored from the back buffer, and the input caret. Where the glyphs come from is the
// backend's: this painter has none and leaves cells blank.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/text_layer.h"

namespace gfx {

class TextPainter {
 public:
  TextPainter() = default;
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;
  virtual ~TextPainter() = default;

  // Brings the window image up to date with the layer's changed lines (all of them when
  // `full`, after restoring the whole picture from the back buffer), then takes the changes.
  void Paint(Bitmap& windowImage, const Bitmap& backBuffer, TextLayer& text, bool caretVisible,
             bool full);

 protected:
  struct Glyph {
    int width = 0;                   // pixels: 8 per cell
    std::vector<std::uint8_t> cover; // width x TextLineHeight, 0..255
  };

  // The coverage of a character drawn over `cells` cells; null draws the cell blank.
  virtual const Glyph* GlyphFor(char32_t /*codePoint*/, int /*cells*/) { return nullptr; }

 private:
  void DrawLine(Bitmap& image, const TextLine& line, int top);
};

}  // namespace gfx
