// Our BMP decoder on files made byte by byte: the variants beyond the common ones, and the
// reason each malformed file is refused for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/bmp_decoder.h"
#include "tests/support/bmp_files.h"

namespace {

using gfx::BmpRefusal;
using test_support::Bytes;
using test_support::Put16;
using test_support::Put32;

// The tests here describe a BMP file by a few values, build its bytes, and pass them to the
// decoder. MakeBmp turns a Layout into a file with consistent sizes and offsets, so a test changes
// just the fields it is about; the defaults describe a 2 x 1 image at 24 bits. Decoding gives
// either a bitmap, whose pixels are compared, or no bitmap and a refusal, whose reason is
// compared.
struct Layout {
  std::int32_t width = 2;
  std::int32_t height = 1;
  unsigned bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  std::uint32_t colorsUsed = 0;
  Bytes masks;    // after a 40-byte header, for bit fields
  Bytes palette;  // as blue, green, red, 0
  Bytes pixels;
};

// Writes the full 40-byte header first and then cuts or zero-pads it to headerSize, so a size of
// 20 leaves 34 bytes before the palette and 64 leaves 78. Masks, palette and pixels follow in that
// order.
Bytes MakeBmp(const Layout& l) {
  Bytes b = {'B', 'M'};
  // Pixels start after everything else: 14 + 40 = 54 with neither masks nor palette, 62 with a
  // two-colour palette.
  const std::uint32_t offset = 14 + l.headerSize + static_cast<std::uint32_t>(l.masks.size() + l.palette.size());
  Put32(b, offset + static_cast<std::uint32_t>(l.pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, l.headerSize);
  // The casts keep the two's complement bits, so negative sizes reach the file as given.
  Put32(b, static_cast<std::uint32_t>(l.width));
  Put32(b, static_cast<std::uint32_t>(l.height));
  Put16(b, 1);
  Put16(b, l.bitCount);
  Put32(b, l.compression);
  Put32(b, static_cast<std::uint32_t>(l.pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, l.colorsUsed);
  Put32(b, 0);
  b.resize(14 + l.headerSize, 0);
  b.insert(b.end(), l.masks.begin(), l.masks.end());
  b.insert(b.end(), l.palette.begin(), l.palette.end());
  b.insert(b.end(), l.pixels.begin(), l.pixels.end());
  return b;
}

Bytes Masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  Bytes b;
  Put32(b, red);
  Put32(b, green);
  Put32(b, blue);
  return b;
}

gfx::BmpDecoded Decode(const Bytes& b) { return gfx::DecodeBmp(b.data(), b.size()); }

const Bytes TwoColours = {0, 0, 0, 0, 0, 0, 255, 0};  // black, red

}  // namespace

TEST(BmpDecoder, DirectPixelsFollowTheMasksTheFileStates) {
  Layout rgb555;
  rgb555.bitCount = 16;
  // Two pixels of 16 bits fill exactly one 4-byte row. Blue 22 becomes 22 * 255 / 31 = 180.97, cut
  // to 180; rounding to the nearest would give 181.
  rgb555.pixels = Bytes{0x00, 0x7C, 0x16, 0x00};  // 31 of 31 red; 22 of 31 blue
  Layout rgb565 = rgb555;
  // Compression 3 makes the decoder take its channel masks from the 12 bytes after the header
  // instead of the 5-5-5 default.
  rgb565.compression = 3;
  rgb565.masks = Masks(0xF800, 0x07E0, 0x001F);
  // 21 * 255 / 31 is 172.7, again cut, to 172.
  rgb565.pixels = Bytes{0xE0, 0x07, 0x15, 0x00};  // 63 of 63 green; 21 of 31 blue
  // Red in the top byte, blue at the bottom: the order some writers use for RGBA.
  Layout rgba;
  rgba.bitCount = 32;
  rgba.compression = 3;
  rgba.masks = Masks(0xFF000000, 0x00FF0000, 0x0000FF00);
  // Read low byte first, the pixels are 0xFF00007F and 0x1122337F. The 0x7F lies outside all three
  // masks and must not affect the colour.
  rgba.pixels = Bytes{0x7F, 0x00, 0x00, 0xFF, 0x7F, 0x33, 0x22, 0x11};
  // Ten bits a channel keep their top eight.
  Layout wide;
  wide.bitCount = 32;
  wide.compression = 3;
  wide.masks = Masks(0x3FF00000, 0x000FFC00, 0x000003FF);
  // The first pixel is 0x000003FF, all ten blue bits, and the second 0x3FF00000, all ten red bits;
  // both must reach 255.
  wide.pixels = Bytes{0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
  struct Case {
    const char* name;
    Layout layout;
    gfx::Colorref left, right;
  } cases[] = {
      {"555", rgb555, gfx::Rgb(255, 0, 0), gfx::Rgb(0, 0, 180)},
      {"565", rgb565, gfx::Rgb(0, 255, 0), gfx::Rgb(0, 0, 172)},
      {"rgba", rgba, gfx::Rgb(255, 0, 0), gfx::Rgb(0x11, 0x22, 0x33)},
      {"10-10-10", wide, gfx::Rgb(0, 0, 255), gfx::Rgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    const gfx::BmpDecoded d = Decode(MakeBmp(c.layout));
    // Stops here on a refusal, since the pixel checks below need a bitmap.
    ASSERT_NE(d.bitmap, nullptr) << c.name << ": " << gfx::BmpRefusalName(d.refusal);
    EXPECT_EQ(d.bitmap->PixelAt(0, 0), c.left) << c.name;
    EXPECT_EQ(d.bitmap->PixelAt(1, 0), c.right) << c.name;
  }
}

TEST(BmpDecoder, Rle4RunsLiteralsAndJumps) {
  Layout l;
  l.width = 5;
  l.height = 2;
  l.bitCount = 4;
  l.compression = 2;
  l.colorsUsed = 4;
  // Four entries: black, red, green and blue, so indices 1, 2 and 3 are the visible colours.
  l.palette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  // Bottom row: a run of 3 alternating 1 and 2, a jump of one right, a run of one 3, end of
  // line; then the top row: a literal 3, 2, 1, end of bitmap.
  l.pixels = {3, 0x12, 0, 2, 1, 0, 1, 0x30, 0, 0, 0, 3, 0x32, 0x10, 0, 1};
  const gfx::BmpDecoded d = Decode(MakeBmp(l));
  ASSERT_NE(d.bitmap, nullptr) << gfx::BmpRefusalName(d.refusal);
  const gfx::Colorref red = gfx::Rgb(255, 0, 0), green = gfx::Rgb(0, 255, 0), blue = gfx::Rgb(0, 0, 255);
  // Listed top row first, although the file stores the bottom row first. The pixel skipped by the
  // jump and the two after the literal stay 0.
  const gfx::Colorref expected[2][5] = {{blue, green, red, 0, 0}, {red, green, red, 0, blue}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d.bitmap->PixelAt(x, y), expected[y][x]) << x << "," << y;
}

TEST(BmpDecoder, EachMalformedFileIsRefusedForItsReason) {
  // Builds a valid file, 2 pixels of 3 bytes padded to a row of 8, and applies one case's change
  // before the bytes are made.
  const auto with = [](auto change) {
    Layout l;
    l.pixels = Bytes(8, 0x40);
    change(l);
    return MakeBmp(l);
  };
  const Bytes good = with([](Layout&) {});
  Bytes badMagic = good;
  badMagic[1] = 'A';
  Bytes pixelsCut = good;
  // The removed byte is only row padding, yet the file is refused: the last row must be present in
  // full.
  pixelsCut.pop_back();
  Bytes offsetPastEnd = good;
  // Byte 10 is the low byte of the pixel offset, which goes from 54 to 255 in a file of 62 bytes.
  offsetPastEnd[10] = 0xFF;
  // Some files break several rules, so the expected reason also fixes the order of the checks. The
  // oversized images hold just 8 pixel bytes, but must be refused as too large before the pixel
  // data is measured. 8192 x 8192 has sides below the tested 16385, so it is the pixel total that
  // is refused.
  struct Case {
    const char* name;
    Bytes file;
    BmpRefusal refusal;
  } cases[] = {
      {"empty", {}, BmpRefusal::TooShort},
      {"file header only", Bytes(good.begin(), good.begin() + 14), BmpRefusal::TooShort},
      {"info header cut", Bytes(good.begin(), good.begin() + 30), BmpRefusal::TooShort},
      {"bad magic", badMagic, BmpRefusal::BadMagic},
      {"header size 20", with([](Layout& l) { l.headerSize = 20; }), BmpRefusal::BadHeaderSize},
      {"header size 64", with([](Layout& l) { l.headerSize = 64; }), BmpRefusal::BadHeaderSize},
      {"zero width", with([](Layout& l) { l.width = 0; }), BmpRefusal::BadSize},
      {"negative width", with([](Layout& l) { l.width = -2; }), BmpRefusal::BadSize},
      {"side over cap", with([](Layout& l) { l.width = 16385; }), BmpRefusal::TooLarge},
      {"pixels over cap", with([](Layout& l) { l.width = l.height = 8192; }), BmpRefusal::TooLarge},
      {"7 bits", with([](Layout& l) { l.bitCount = 7; }), BmpRefusal::UnsupportedDepth},
      {"compression 9", with([](Layout& l) { l.compression = 9; }), BmpRefusal::UnsupportedCompression},
      {"rle8 at 24 bits", with([](Layout& l) { l.compression = 1; }), BmpRefusal::UnsupportedCompression},
      {"top-down rle8", with([](Layout& l) { l.bitCount = 8; l.compression = 1; l.height = -1; }),
       BmpRefusal::UnsupportedCompression},
      {"3 colours at 1 bit", with([](Layout& l) { l.bitCount = 1; l.colorsUsed = 3; }), BmpRefusal::BadColorTable},
      {"table past end", with([](Layout& l) { l.bitCount = 8; l.colorsUsed = 200; }), BmpRefusal::BadColorTable},
      {"zero mask", with([](Layout& l) { l.bitCount = 32; l.compression = 3; l.masks = Masks(0, 0xFF00, 0xFF); }),
       BmpRefusal::BadBitFields},
      {"overlapping masks",
       with([](Layout& l) { l.bitCount = 32; l.compression = 3; l.masks = Masks(0xFFFF, 0xFF00, 0xFF0000); }),
       BmpRefusal::BadBitFields},
      {"pixels cut", pixelsCut, BmpRefusal::PixelsPastEnd},
      {"offset past end", offsetPastEnd, BmpRefusal::PixelsPastEnd},
      {"rle8 without end", with([](Layout& l) { l.bitCount = 8; l.compression = 1; l.palette = TwoColours;
                                                // A run of one pixel and then nothing: the data
                                                // stops without an end mark, which counts as missing
                                                // pixels and not as an overrun.
                                                l.colorsUsed = 2; l.pixels = {1, 1}; }),
       BmpRefusal::PixelsPastEnd},
      {"rle8 run past row", with([](Layout& l) { l.bitCount = 8; l.compression = 1; l.palette = TwoColours;
                                                 // A run of 3 in a row 2 pixels wide.
                                                 l.colorsUsed = 2; l.pixels = {3, 1, 0, 1}; }),
       BmpRefusal::RleOverrun},
      {"rle8 jump past top", with([](Layout& l) { l.bitCount = 8; l.compression = 1; l.palette = TwoColours;
                                                  // The jump goes 0 right and 2 up in an image one row
                                                  // high.
                                                  l.colorsUsed = 2; l.pixels = {0, 2, 0, 2, 0, 1}; }),
       BmpRefusal::RleOverrun},
      {"index past table", with([](Layout& l) { l.bitCount = 8; l.palette = TwoColours; l.colorsUsed = 2;
                                                // Index 1 is the last valid one in a two-colour
                                                // table, so the second pixel is refused; the two
                                                // zeros are row padding.
                                                l.pixels = {1, 2, 0, 0}; }),
       BmpRefusal::IndexPastColorTable},
  };
  for (const Case& c : cases) {
    const gfx::BmpDecoded d = Decode(c.file);
    EXPECT_EQ(d.bitmap, nullptr) << c.name;
    // Reasons are compared by name, so a failure prints readable text instead of a number.
    EXPECT_STREQ(gfx::BmpRefusalName(d.refusal), gfx::BmpRefusalName(c.refusal)) << c.name;
  }
  // The unchanged file must decode, otherwise the refusals above would not prove that the changes
  // caused them.
  EXPECT_NE(Decode(good).bitmap, nullptr);
}
