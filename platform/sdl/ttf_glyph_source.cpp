// Glyph rendering through SDL_ttf.
#include "platform/sdl/ttf_glyph_source.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>

namespace gfx {
namespace {

constexpr int FontPointSize = 16;

class TtfGlyphSource final : public GlyphSource {
 public:
  explicit TtfGlyphSource(TTF_Font* font) : font_(font) {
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
  }
  ~TtfGlyphSource() override { TTF_CloseFont(font_); }
  TtfGlyphSource(const TtfGlyphSource&) = delete;
  TtfGlyphSource& operator=(const TtfGlyphSource&) = delete;

  void Render(char32_t codePoint, int width, std::uint8_t* cover) override {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color black{0, 0, 0, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Shaded(font_, codePoint, white, black);
    if (!rendered) return;
    // Shaded glyphs are 8-bit: palette index 0 is the background, 255 full coverage.
    const int shown = std::min(rendered->w, width);
    for (int y = 0; y < TextLineHeight; ++y) {
      const int from = y + rowsDroppedAtTop_;
      if (from >= rendered->h) break;
      const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + from * rendered->pitch;
      std::copy(row, row + shown, cover + static_cast<std::ptrdiff_t>(y) * width);
    }
    SDL_FreeSurface(rendered);
  }

 private:
  TTF_Font* font_;
  int rowsDroppedAtTop_ = 0;
};

}  // namespace

std::unique_ptr<GlyphSource> OpenTtfGlyphSource(const std::string& file) {
  if (file.empty()) return nullptr;
  TTF_Font* font = TTF_OpenFont(file.c_str(), FontPointSize);
  if (!font) return nullptr;
  return std::make_unique<TtfGlyphSource>(font);
}

}  // namespace gfx
