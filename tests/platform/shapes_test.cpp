// Lines and rectangles: exclusive bounds, pen border and brush fill, clipping.
#include "platform/gfx/shapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Renders the bitmap as rows of '.', 'P' (pen) and 'B' (brush) for readable expectations.
std::string Picture(const gfx::Bitmap& b, gfx::Colorref pen, gfx::Colorref brush) {
  std::string out;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const gfx::Colorref c = b.PixelAt(x, y);
      // The pen is matched first, and any third colour becomes a dot, so the line tests can pass
      // an unused brush value.
      out += c == pen ? 'P' : c == brush ? 'B' : '.';
    }
    out += '\n';
  }
  return out;
}

}  // namespace

TEST(DrawRectangle, HollowBorderCoversExclusiveBounds) {
  gfx::Bitmap b(6, 5);
  // Right 5 and bottom 4 are exclusive: the border lies on columns 1 and 4 and rows 1 and 3.
  gfx::DrawRectangle(b, 1, 1, 5, 4, 0xFF, std::nullopt);
  EXPECT_EQ(Picture(b, 0xFF, 0x00FF00),
            "......\n"
            ".PPPP.\n"
            ".P..P.\n"
            ".PPPP.\n"
            "......\n");
}

TEST(DrawRectangle, SolidBrushFillsInsideAndReversedBoundsAreSwapped) {
  gfx::Bitmap b(5, 5);
  // Swapped to 0, 0, 4, 4, the bounds leave column 4 and row 4 untouched.
  gfx::DrawRectangle(b, 4, 4, 0, 0, 0xFF, gfx::Colorref{0x00FF00});
  EXPECT_EQ(Picture(b, 0xFF, 0x00FF00),
            "PPPP.\n"
            "PBBP.\n"
            "PBBP.\n"
            "PPPP.\n"
            ".....\n");
}

TEST(DrawRectangle, ClipsAtTheEdges) {
  gfx::Bitmap b(4, 3);
  // The left, top and bottom borders fall on column -1 and rows -1 and 9, so only the right one,
  // column 2, is seen; clipping must not pull a border in to the edge.
  gfx::DrawRectangle(b, -1, -1, 3, 10, 0xFF, gfx::Colorref{0x00FF00});
  EXPECT_EQ(Picture(b, 0xFF, 0x00FF00),
            "BBP.\n"
            "BBP.\n"
            "BBP.\n");
}

TEST(DrawLine, LeavesItsEndPointUndrawn) {
  gfx::Bitmap b(7, 3);
  // The row is x / 3 rounded to nearest: columns 0 to 5 give 0, 0, 1, 1, 1, 2.
  gfx::DrawLine(b, 0, 0, 6, 2, 0xFF);
  EXPECT_EQ(Picture(b, 0xFF, 1),
            "PP.....\n"
            "..PPP..\n"
            ".....P.\n");
  gfx::Bitmap v(3, 4);
  // Drawn upwards from row 3, the line is clipped above row 0.
  gfx::DrawLine(v, 1, 3, 1, -5, 0xFF);
  EXPECT_EQ(Picture(v, 0xFF, 1), ".P.\n.P.\n.P.\n.P.\n");
}
