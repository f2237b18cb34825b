// Glyph rendering through SDL_ttf, cached per character.
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/text_painter.h"

namespace gfx {
namespace {

constexpr int FontPointSize = 16;

}  // namespace

TextPainter::~TextPainter() { CloseFont(); }

void TextPainter::CloseFont() {
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  glyphs_.clear();
}

bool TextPainter::OpenFont(const std::string& file) {
  if (file.empty()) return false;
  TTF_Font* font = TTF_OpenFont(file.c_str(), FontPointSize);
  if (!font) return false;
  if (font_) TTF_CloseFont(font_);
  font_ = font;
  glyphs_.clear();
  // Full hinting collapses IPAGothic's thin underscore to nothing at this size.
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  // The font may need a row more than a text line (17 for IPAGothic at 16 points). The
  // lowest lit row of the deepest glyphs decides how many rows to give up at the top, so
  // that descenders and the underscore stay.
  int lowestLitRow = 0;
  for (char32_t probe : {U'_', U'g', U'|', U'│'}) {
    SDL_Surface* rendered = TTF_RenderGlyph32_Shaded(font_, probe, {255, 255, 255, 255},
                                                     {0, 0, 0, 255});
    if (!rendered) continue;
    for (int y = 0; y < rendered->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
      if (std::any_of(row, row + rendered->w, [](std::uint8_t v) { return v != 0; })) {
        lowestLitRow = std::max(lowestLitRow, y);
      }
    }
    SDL_FreeSurface(rendered);
  }
  rowsDroppedAtTop_ = std::max(0, lowestLitRow - (TextLineHeight - 1));
  return true;
}

const TextPainter::Glyph* TextPainter::GlyphFor(char32_t codePoint, int cells) {
  if (!font_) return nullptr;
  if (auto found = glyphs_.find(codePoint); found != glyphs_.end()) return &found->second;

  Glyph& glyph = glyphs_[codePoint];
  glyph.width = cells * TextCellWidth;
  glyph.cover.assign(static_cast<std::size_t>(glyph.width) * TextLineHeight, 0);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Color black{0, 0, 0, 255};
  SDL_Surface* rendered = TTF_RenderGlyph32_Shaded(font_, codePoint, white, black);
  if (!rendered) return &glyph;
  // Shaded glyphs are 8-bit: palette index 0 is the background, 255 full coverage.
  const int width = std::min(rendered->w, glyph.width);
  for (int y = 0; y < TextLineHeight; ++y) {
    const int from = y + rowsDroppedAtTop_;
    if (from >= rendered->h) break;
    const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + from * rendered->pitch;
    std::copy(row, row + width, glyph.cover.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
  }
  SDL_FreeSurface(rendered);
  return &glyph;
}

}  // namespace gfx
