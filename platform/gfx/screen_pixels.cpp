// COLORREF to 0x00RRGGBB, a row at a time; the loop is plain so that compilers vectorise it.
#include "platform/gfx/screen_pixels.h"

#include <algorithm>
#include <cstdint>

namespace gfx {

void CopyAsXrgb(const Bitmap& source, int width, int height, void* target, std::size_t targetPitch) {
  width = std::min(width, source.Width());
  height = std::min(height, source.Height());
  auto* out = static_cast<std::uint8_t*>(target);
  for (int y = 0; y < height; ++y, out += targetPitch) {
    const std::uint32_t* in = source.Row(y);
    auto* row = reinterpret_cast<std::uint32_t*>(out);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = in[x];
      row[x] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
  }
}

}  // namespace gfx
