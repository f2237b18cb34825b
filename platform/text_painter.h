// Draws the text layer onto the window image: white glyphs on black cells over the picture
// restored from the back buffer, and the input caret. The glyphs come from the backend's
// font; without one, cells are blank.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/text_layer.h"

struct _TTF_Font;

namespace gfx {

class TextPainter {
 public:
  TextPainter() = default;
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;
  ~TextPainter();

  // Opens the font at 16 points; SDL_ttf must be initialised.
  bool OpenFont(const std::string& file);
  bool HasFont() const { return font_ != nullptr; }
  // Before SDL_ttf is shut down; cells are then drawn blank.
  void CloseFont();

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

  _TTF_Font* font_ = nullptr;
  int rowsDroppedAtTop_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace gfx
