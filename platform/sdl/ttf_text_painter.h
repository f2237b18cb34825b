// The text painter with glyphs rendered by SDL_ttf from a font file.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/text_painter.h"

struct _TTF_Font;

namespace gfx {

class TtfTextPainter final : public TextPainter {
 public:
  ~TtfTextPainter() override;

  // Opens the font at 16 points; SDL_ttf must be initialised.
  bool OpenFont(const std::string& file);
  bool HasFont() const { return font_ != nullptr; }
  // Before SDL_ttf is shut down; cells are then drawn blank.
  void CloseFont();

 protected:
  const Glyph* GlyphFor(char32_t codePoint, int cells) override;

 private:
  _TTF_Font* font_ = nullptr;
  int rowsDroppedAtTop_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace gfx
