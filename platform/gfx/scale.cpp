// ScaleInteger: each source row is widened once, then copied factor times.
#include "platform/gfx/scale.h"

#include <algorithm>
#include <cstring>

namespace gfx {

// Picks a whole enlargement factor and draws a picture at it. FitScale takes the smaller of the
// two whole quotients, so 1280 x 1024 over 500 x 300 gives min(2, 3) = 2. ScaleInteger clips to
// the target first, then builds one widened row per source row in the target itself and copies it
// downwards.
int FitScale(int screenWidth, int screenHeight, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  return std::max(1, std::min(screenWidth / width, screenHeight / height));
}

void ScaleInteger(const Bitmap& source, Bitmap& target, int factor, int left, int top) {
  if (factor < 1 || source.IsEmpty() || target.IsEmpty()) return;
  // The target columns the picture covers, clipped.
  const int firstX = std::max(left, 0);
  const int endX = std::min(left + source.Width() * factor, target.Width());
  if (firstX >= endX) return;
  const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(endX - firstX);
  for (int sy = 0; sy < source.Height(); ++sy) {
    const int firstY = top + sy * factor;
    const int rowEnd = std::min(firstY + factor, target.Height());
    const int rowStart = std::max(firstY, 0);
    if (rowStart >= rowEnd) continue;
    const std::uint32_t* from = source.Row(sy);
    std::uint32_t* widened = target.Row(rowStart);
    // Clipping may start inside a block: left -5 at factor 3 starts at source column 1 with repeat
    // 2, so one target column is written before column 2 begins.
    int sx = (firstX - left) / factor;
    int repeat = (firstX - left) % factor;
    for (int x = firstX; x < endX; ++x) {
      widened[x] = from[sx];
      if (++repeat == factor) {
        repeat = 0;
        ++sx;
      }
    }
    for (int y = rowStart + 1; y < rowEnd; ++y) std::memcpy(target.Row(y) + firstX, widened + firstX, bytes);
  }
}

}  // namespace gfx
