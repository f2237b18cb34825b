// Encodes an Image as a BITMAPFILEHEADER + BITMAPINFOHEADER 24-bit file, the simplest form every reader takes.
#include "tools/demo_data/bmp_writer.h"

namespace demo {
namespace {

// Turns an image into the bytes of a complete BMP file in memory. EncodeBmp24 works out the sizes
// first, because the headers state them before any pixel is written, then appends headers and rows
// in file order through Put16 and Put32.
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint16_t BitsPerPixel = 24;
constexpr std::int32_t PixelsPerMetre = 2835;  // 72 dots per inch

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first, as BMP requires, whatever the byte order of the machine.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const Image& image) {
  // Rounds up to a multiple of 4: width 5 needs 15 bytes and gets 16, width 32 needs 96 and stays
  // at 96.
  const auto rowBytes = static_cast<std::uint32_t>((image.width * 3 + 3) & ~3);
  const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height);
  const std::uint32_t offset = FileHeaderSize + InfoHeaderSize;

  std::vector<std::uint8_t> out;
  out.reserve(offset + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);  // reserved
  Put32(out, offset);

  Put32(out, InfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom-up
  Put16(out, 1);                                         // planes
  Put16(out, BitsPerPixel);
  Put32(out, 0);  // BI_RGB
  Put32(out, pixelBytes);
  Put32(out, static_cast<std::uint32_t>(PixelsPerMetre));
  Put32(out, static_cast<std::uint32_t>(PixelsPerMetre));
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours

  // The positive height in the header promises the bottom row first, so this loop must run
  // downward or the picture appears upside down.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = image.At(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (auto pad = static_cast<std::uint32_t>(image.width * 3); pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace demo
