// The line and caret drawing; the glyphs come from the backend's font.
#include "platform/text_painter.h"

#include <algorithm>

#include "platform/gfx/blit.h"

namespace gfx {
namespace {

constexpr int CaretWidth = 2;
constexpr Colorref CellBackground = Rgb(0, 0, 0);
constexpr Colorref CaretColour = Rgb(255, 255, 255);

void FillBox(Bitmap& image, int left, int top, int width, int height, Colorref colour) {
  const int x0 = std::max(left, 0), x1 = std::min(left + width, image.Width());
  const int y0 = std::max(top, 0), y1 = std::min(top + height, image.Height());
  for (int y = y0; y < y1; ++y) std::fill(image.Row(y) + x0, image.Row(y) + x1, colour);
}

}  // namespace

void TextPainter::DrawLine(Bitmap& image, const TextLine& line, int top) {
  for (int column = 0; column < line.length; ++column) {
    const TextCell& cell = line.cells[column];
    if (cell.width == 0) continue;  // drawn with its left half
    const int left = column * TextCellWidth;
    FillBox(image, left, top, cell.width * TextCellWidth, TextLineHeight, CellBackground);
    if (cell.codePoint == U' ') continue;
    const Glyph* glyph = GlyphFor(cell.codePoint, cell.width);
    if (!glyph) continue;
    for (int y = 0; y < TextLineHeight; ++y) {
      if (top + y < 0 || top + y >= image.Height()) continue;
      const std::uint8_t* cover = glyph->cover.data() + static_cast<std::ptrdiff_t>(y) * glyph->width;
      std::uint32_t* out = image.Row(top + y);
      const int x1 = std::min(left + glyph->width, image.Width());
      for (int x = left; x < x1; ++x) {
        const std::uint8_t level = cover[x - left];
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
    if (!full) StretchBlit(windowImage, {0, top, width, TextLineHeight}, backBuffer,
                           {0, top, width, TextLineHeight}, RopSrcCopy);
    DrawLine(windowImage, text.Line(line), top);
  }
  if (caretVisible && text.CursorLine() < shown) {
    FillBox(windowImage, text.CursorColumn() * TextCellWidth, text.CursorLine() * TextLineHeight,
            CaretWidth, TextLineHeight, CaretColour);
  }
  text.TakeChanges();
}

}  // namespace gfx
