// The line and caret drawing, and the cache of the glyphs the backend's font renders.
#include "platform/text_painter.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/blit.h"

namespace gfx {
namespace {

// Paint copies the picture from the back buffer over the areas to redraw, lets DrawLine put black
// cells and glyphs on top, then adds the caret and clears the layer's change marks. Glyph coverage
// comes from GlyphFor, which renders a character on first use and keeps it until SetFont replaces
// the font. Boxes are clipped to the image before pixels are written.
constexpr int CaretWidth = 2;
constexpr Colorref CellBackground = Rgb(0, 0, 0);
constexpr Colorref CaretColour = Rgb(255, 255, 255);

// The part of a box that lies on the image; empty (x0 == x1 or y0 == y1) when none does.
// Cells and the caret may lie past any edge, since a line is wider than the window.
struct Clipped {
  int x0, y0, x1, y1;
};

Clipped ClipToImage(const Bitmap& image, int left, int top, int width, int height) {
  // The sum is taken in 64 bits so that a large left plus width cannot overflow.
  const long long right = static_cast<long long>(left) + std::max(width, 0);
  const long long bottom = static_cast<long long>(top) + std::max(height, 0);
  const int x0 = std::clamp(left, 0, image.Width());
  const int y0 = std::clamp(top, 0, image.Height());
  // Using x0 as the lower bound keeps the box from turning inside out: left -20 with width 8 gives
  // x0 = 0 and right = -12, so x1 becomes 0 and the box is empty.
  const int x1 = static_cast<int>(std::clamp<long long>(right, x0, image.Width()));
  const int y1 = static_cast<int>(std::clamp<long long>(bottom, y0, image.Height()));
  return {x0, y0, x1, y1};
}

void FillBox(Bitmap& image, int left, int top, int width, int height, Colorref colour) {
  const Clipped box = ClipToImage(image, left, top, width, height);
  for (int y = box.y0; y < box.y1; ++y) {
    std::fill(image.Row(y) + box.x0, image.Row(y) + box.x1, colour);
  }
}

}  // namespace

void TextPainter::SetFont(std::unique_ptr<GlyphSource> font) {
  font_ = std::move(font);
  // Cached coverage belongs to the previous font. Clearing it also invalidates pointers GlyphFor
  // has returned.
  glyphs_.clear();
}

const TextPainter::Glyph* TextPainter::GlyphFor(char32_t codePoint, int cells) {
  if (!font_) return nullptr;
  if (auto found = glyphs_.find(codePoint); found != glyphs_.end()) return &found->second;
  // The key is the code point alone, so the first call fixes the glyph's width. Coverage starts at
  // zero, and a character the font leaves untouched is cached as blank.
  Glyph& glyph = glyphs_[codePoint];
  glyph.width = cells * TextCellWidth;
  glyph.cover.assign(static_cast<std::size_t>(glyph.width) * TextLineHeight, 0);
  font_->Render(codePoint, glyph.width, glyph.cover.data());
  return &glyph;
}

void TextPainter::DrawLine(Bitmap& image, const TextLine& line, int top) {
  for (int column = 0; column < line.length; ++column) {
    const TextCell& cell = line.cells[column];
    if (cell.width == 0) continue;  // drawn with its left half
    const int left = column * TextCellWidth;
    FillBox(image, left, top, cell.width * TextCellWidth, TextLineHeight, CellBackground);
    if (cell.codePoint == U' ') continue;
    const Glyph* glyph = GlyphFor(cell.codePoint, cell.width);
    if (!glyph) continue;
    const Clipped box = ClipToImage(image, left, top, glyph->width, TextLineHeight);
    for (int y = box.y0; y < box.y1; ++y) {
      // Rows count from the unclipped top, so a line cut by the image's edge still shows the right
      // part: with top -4, drawing starts at glyph row 4.
      const std::uint8_t* cover =
          glyph->cover.data() + static_cast<std::ptrdiff_t>(y - top) * glyph->width;
      std::uint32_t* out = image.Row(y);
      for (int x = box.x0; x < box.x1; ++x) {
        const std::uint8_t level = cover[x - left];
        // Level 0 can be skipped because the cell is already black.
        if (level) out[x] = Rgb(level, level, level);
      }
    }
  }
}

void TextPainter::Paint(Bitmap& windowImage, const Bitmap& backBuffer, TextLayer& text,
                        bool caretVisible, bool full) {
  full = full || text.AllChanged();
  const int width = windowImage.Width();
  if (full) StretchBlit(windowImage, {0, 0, width, windowImage.Height()}, backBuffer,
                        {0, 0, width, windowImage.Height()}, RopSrcCopy);
  const int shown = std::min(text.VisibleLines(), TextLines);
  for (int line = 0; line < shown; ++line) {
    const int top = line * TextLineHeight;
    if (top >= windowImage.Height()) break;
    if (!full && !text.IsLineChanged(line)) continue;
    // The strip is restored before drawing because cells past the line's length must show the
    // picture, including those a shorter text has just given up.
    if (!full) StretchBlit(windowImage, {0, top, width, TextLineHeight}, backBuffer,
                           {0, top, width, TextLineHeight}, RopSrcCopy);
    DrawLine(windowImage, text.Line(line), top);
  }
  // The caret leaves no change mark, so moving or hiding it needs its old line marked changed or a
  // full paint.
  if (caretVisible && text.CursorLine() < shown) {
    FillBox(windowImage, text.CursorColumn() * TextCellWidth, text.CursorLine() * TextLineHeight,
            CaretWidth, TextLineHeight, CaretColour);
  }
  // This must come last, since the loop reads the marks; marks on lines below the shown ones are
  // dropped too.
  text.TakeChanges();
}

}  // namespace gfx
