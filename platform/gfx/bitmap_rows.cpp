// Row read-back at 1-32 bits per pixel with fixed palettes for the indexed depths:
// black and white, the 16 standard colours, and a 6x6x6 cube with 40 greys.
#include "platform/gfx/bitmap_rows.h"

#include <array>
#include <cstring>

namespace gfx {
namespace {

using Palette = std::array<Colorref, 256>;

// Each table is built once, on the first call, and handed out by reference. Depths other than 1
// and 4 all get the cube, so ReadRows can bind a palette even for 16 to 32 bits, where it takes no
// entries from it. Entries past a depth's own count stay 0, so a search has to be limited to
// ColorTableEntries.
const Palette& PaletteFor(int bitCount) {
  static const Palette mono = [] {
    Palette p{};
    p[1] = Rgb(255, 255, 255);
    return p;
  }();
  static const Palette sixteen = [] {
    Palette p{};
    const Colorref base[16] = {
        Rgb(0, 0, 0),       Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0),
        Rgb(0, 0, 128),     Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192),
        Rgb(128, 128, 128), Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
        Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255)};
    std::memcpy(p.data(), base, sizeof base);
    return p;
  }();
  static const Palette cube = [] {
    Palette p{};
    int i = 0;
    // Blue varies fastest, so a cube colour sits at 36r + 6g + b, and the cube fills entries 0 to
    // 215.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p[i++] = Rgb(r * 51, g * 51, b * 51);
    // Greys between the cube's own grey levels.
    for (int k = 0; k < 40; ++k) {
      // k / 8 adds one extra step after every eight greys, so v runs from 6 at k = 0 to 244 at k =
      // 39 and the table ends exactly at entry 255.
      const int v = 6 + k * 6 + k / 8;
      p[i++] = Rgb(v, v, v);
    }
    return p;
  }();
  return bitCount == 1 ? mono : bitCount == 4 ? sixteen : cube;
}

// Squared and unweighted: the results are only compared with each other, so no root is needed. The
// largest, 3 * 255 * 255 = 195075, fits an int.
int Distance(Colorref a, Colorref b) {
  const int dr = RedOf(a) - RedOf(b), dg = GreenOf(a) - GreenOf(b), db = BlueOf(a) - BlueOf(b);
  return dr * dr + dg * dg + db * db;
}

// A tie keeps the lower index, and an exact match ends the search. With the black and white table,
// grey 128 is 49152 from black and 48387 from white, so it gives 1; grey 127 gives 0.
int NearestIndex(const Palette& palette, int entries, Colorref colour) {
  int best = 0;
  int bestDistance = Distance(palette[0], colour);
  for (int i = 1; i < entries && bestDistance != 0; ++i) {
    const int d = Distance(palette[i], colour);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

bool IsRowDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

// Widening before the multiplication keeps the bit count out of int range limits. Three pixels of
// 24 bits are 72 bits, hence 3 words or 12 bytes.
std::size_t RowStride(int width, int bitCount) {
  return ((static_cast<std::size_t>(bitCount) * static_cast<std::size_t>(width) + 31) / 32) * 4;
}

int ColorTableEntries(int bitCount) { return bitCount <= 8 && bitCount > 0 ? 1 << bitCount : 0; }

int ReadRows(const Bitmap& bitmap, int bitCount, std::uint8_t* out, std::size_t outSize,
             std::uint8_t* colorTable) {
  if (!IsRowDepth(bitCount) || bitmap.IsEmpty()) return 0;
  const std::size_t stride = RowStride(bitmap.Width(), bitCount);
  // Tested before the first write, so a refused call leaves both output buffers untouched.
  if (out == nullptr || outSize < stride * static_cast<std::size_t>(bitmap.Height())) return 0;

  const int entries = ColorTableEntries(bitCount);
  const Palette& palette = PaletteFor(bitCount);
  if (colorTable != nullptr) {
    for (int i = 0; i < entries; ++i) {
      colorTable[4 * i + 0] = BlueOf(palette[i]);
      colorTable[4 * i + 1] = GreenOf(palette[i]);
      colorTable[4 * i + 2] = RedOf(palette[i]);
      colorTable[4 * i + 3] = 0;
    }
  }

  for (int row = 0; row < bitmap.Height(); ++row) {
    const std::uint32_t* src = bitmap.Row(bitmap.Height() - 1 - row);
    std::uint8_t* dst = out + stride * static_cast<std::size_t>(row);
    // The 1 and 4 bit cases OR into their bytes, and the 32 bit case skips its fourth byte, so
    // both need a cleared row; this also zeroes the padding.
    std::memset(dst, 0, stride);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Colorref c = src[x];
      switch (bitCount) {
        case 32:
          dst[4 * x + 0] = BlueOf(c);
          dst[4 * x + 1] = GreenOf(c);
          dst[4 * x + 2] = RedOf(c);
          break;
        case 24:
          dst[3 * x + 0] = BlueOf(c);
          dst[3 * x + 1] = GreenOf(c);
          dst[3 * x + 2] = RedOf(c);
          break;
        case 16: {
          // Rgb(255, 128, 0) gives 31 << 10 | 16 << 5 = 0x7E00, stored low byte first as 00 7E.
          const unsigned v = ((RedOf(c) >> 3) << 10) | ((GreenOf(c) >> 3) << 5) | (BlueOf(c) >> 3);
          dst[2 * x + 0] = v & 0xFF;
          dst[2 * x + 1] = (v >> 8) & 0xFF;
          break;
        }
        case 8:
          dst[x] = static_cast<std::uint8_t>(NearestIndex(palette, entries, c));
          break;
        case 4:
          // Even columns take the high half of the byte, odd columns the low half.
          dst[x / 2] |= static_cast<std::uint8_t>(NearestIndex(palette, entries, c) << (x % 2 ? 0 : 4));
          break;
        case 1:
          // The leftmost pixel takes the top bit: x = 10 lands in byte 1, shifted by 5.
          dst[x / 8] |= static_cast<std::uint8_t>(NearestIndex(palette, entries, c) << (7 - x % 8));
          break;
      }
    }
  }
  return bitmap.Height();
}

}  // namespace gfx
