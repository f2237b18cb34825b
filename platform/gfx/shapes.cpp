// Bresenham lines and pen-and-brush rectangles, clipped per pixel or per span.
#include "platform/gfx/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace gfx {
namespace {

// Draws by clipping to the bitmap, so callers may pass coordinates far outside it. FillSpan
// handles one row over a half-open column range and is what DrawRectangle builds both border and
// inside from; DrawLine sets single pixels instead. Coordinates are widened to long long, so that
// differences and steps past the edge of int do not overflow.
void FillSpan(Bitmap& target, long long left, long long right, long long y, Colorref colour) {
  if (y < 0 || y >= target.Height()) return;
  left = std::max(left, 0LL);
  right = std::min<long long>(right, target.Width());
  if (left >= right) return;
  std::fill(target.Row(static_cast<int>(y)) + left, target.Row(static_cast<int>(y)) + right,
            colour & ColorMask);
}

}  // namespace

void DrawLine(Bitmap& target, int x1, int y1, int x2, int y2, Colorref pen) {
  long long x = x1, y = y1;
  const long long dx = std::llabs((long long)x2 - x1), dy = -std::llabs((long long)y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  // Stop once the line leaves the bitmap for good, so huge coordinates cost nothing.
  const long long steps = std::max(dx, -dy);
  for (long long i = 0; i < steps; ++i) {
    if (x >= 0 && y >= 0 && x < target.Width() && y < target.Height())
      target.SetPixel(static_cast<int>(x), static_cast<int>(y), pen);
    else if ((stepX > 0 ? x >= target.Width() : x < 0) || (stepY > 0 ? y >= target.Height() : y < 0))
      break;
    // Both tests use the error from before either step, so one pass can move diagonally. From (0,
    // 0) to (3, 1) the error runs 2, 1, 3 and the pixels are (0, 0), (1, 0), (2, 1).
    const long long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void DrawRectangle(Bitmap& target, int left, int top, int right, int bottom, Colorref pen,
                   std::optional<Colorref> brush) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  const long long l = left, t = top, r = right, b = bottom;
  // Rows between the borders, clipped here so that a huge rectangle does not loop over rows
  // outside the bitmap.
  const long long firstInner = std::max(t + 1, 0LL);
  const long long endInner = std::min<long long>(b - 1, target.Height());
  if (brush) {
    for (long long y = firstInner; y < endInner; ++y) FillSpan(target, l + 1, r - 1, y, *brush);
  }
  FillSpan(target, l, r, t, pen);
  FillSpan(target, l, r, b - 1, pen);
  for (long long y = firstInner; y < endInner; ++y) {
    FillSpan(target, l, l + 1, y, pen);
    FillSpan(target, r - 1, r, y, pen);
  }
}

}  // namespace gfx
