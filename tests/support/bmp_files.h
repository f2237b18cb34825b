// BMP files made byte by byte for tests: any header field as the test wants it, or a plain
// 24-bit picture from its pixels. Colours are 0x00BBGGRR, red in the low byte.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace test_support {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v);
void Put32(Bytes& b, std::uint32_t v);

// A BMP with a 40-byte header; `rows` are the stored rows (already padded), the palette as
// blue, green, red, 0.
Bytes MakeBmp(int width, int height, int bitCount, const Bytes& palette, const Bytes& rows,
              std::uint32_t compression = 0);

// A bottom-up 24-bit BMP whose pixel (x, y), y downwards, is colour(x, y).
Bytes MakeBmp24(int width, int height, const std::function<std::uint32_t(int x, int y)>& colour);
// The same from pixels listed row by row, top row first.
Bytes MakeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace test_support
