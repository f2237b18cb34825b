// The BMP makers: little-endian header fields, rows padded to four bytes.
#include "tests/support/bmp_files.h"

namespace test_support {
namespace {

// Builds BMP files in memory by appending little-endian fields to one growing byte vector, so the
// order of the calls is the layout of the file. MakeBmp writes both headers, then the palette and
// the rows exactly as given, without checking that they fit the size or depth. The MakeBmp24 forms
// turn colours into padded bottom-up rows and hand them to MakeBmp.
constexpr std::uint32_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr std::uint32_t PixelsPerMetre = 2835;  // 72 dpi

}  // namespace

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& b, std::uint32_t v) {
  // Low half first: 0x12345678 is stored as 78 56 34 12.
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

Bytes MakeBmp(int width, int height, int bitCount, const Bytes& palette, const Bytes& rows,
              std::uint32_t compression) {
  const std::uint32_t offset =
      FileHeaderBytes + InfoHeaderBytes + static_cast<std::uint32_t>(palette.size());
  Bytes b = {'B', 'M'};
  // A 3 x 2 picture at 24 bits has 24 bytes of rows, so offset 54 and file size 78.
  Put32(b, offset + static_cast<std::uint32_t>(rows.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, InfoHeaderBytes);
  Put32(b, static_cast<std::uint32_t>(width));
  // A negative height passes through as two's complement, which marks the rows as top-down.
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bitCount));
  Put32(b, compression);
  Put32(b, static_cast<std::uint32_t>(rows.size()));
  Put32(b, PixelsPerMetre);
  Put32(b, PixelsPerMetre);
  Put32(b, static_cast<std::uint32_t>(palette.size() / 4));
  Put32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

Bytes MakeBmp24(int width, int height, const std::function<std::uint32_t(int x, int y)>& colour) {
  // Rounds up to a multiple of four: width 5 needs 15 bytes and gets 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  Bytes rows;
  rows.reserve(stride * static_cast<std::size_t>(height));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      rows.push_back((c >> 16) & 0xFF);
      rows.push_back((c >> 8) & 0xFF);
      rows.push_back(c & 0xFF);
    }
    rows.resize(rows.size() + stride - static_cast<std::size_t>(width) * 3, 0);
  }
  return MakeBmp(width, height, 24, {}, rows);
}

Bytes MakeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
  return MakeBmp24(width, height,
                   [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; });
}

}  // namespace test_support
