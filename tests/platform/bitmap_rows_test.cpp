// Row read-back at every depth: strides, bottom-up order, packing and colour tables.
#include "platform/gfx/bitmap_rows.h"

#include <gtest/gtest.h>

#include <vector>

// These tests check how a bitmap is turned into packed rows at each supported depth. RowStride
// gives the padded bytes per row, and ReadRows writes the rows bottom-up into a caller's buffer
// and returns the number of rows, or 0 when it refuses. For indexed depths it also fills a colour
// table and picks the nearest entry for each pixel.
TEST(BitmapRows, StrideRoundsToWholeWords) {
  struct Case {
    int width, bits;
    std::size_t stride;
  } cases[] = {{10, 1, 4}, {10, 4, 8}, {10, 8, 12}, {10, 16, 20}, {10, 24, 32}, {10, 32, 40},
               {33, 1, 8}, {1, 24, 4},  {8, 32, 32}};
  for (const Case& c : cases) EXPECT_EQ(gfx::RowStride(c.width, c.bits), c.stride) << c.width << "@" << c.bits;
}

TEST(BitmapRows, RefusesBadDepthsEmptyBitmapsAndShortBuffers) {
  gfx::Bitmap b(2, 2);
  std::vector<std::uint8_t> out(64);
  for (int bits : {0, 2, 12, 15, 33}) EXPECT_EQ(gfx::ReadRows(b, bits, out.data(), out.size(), nullptr), 0);
  EXPECT_EQ(gfx::ReadRows(gfx::Bitmap(), 32, out.data(), out.size(), nullptr), 0);
  // Two rows of 2 * 4 bytes need 16, so a buffer of 15 is one byte short.
  EXPECT_EQ(gfx::ReadRows(b, 32, out.data(), 15, nullptr), 0);
}

TEST(BitmapRows, TrueColourRowsAreBottomUpInBlueGreenRedOrder) {
  gfx::Bitmap b(2, 2);
  b.SetPixel(0, 0, gfx::Rgb(1, 2, 3));
  b.SetPixel(1, 1, gfx::Rgb(4, 5, 6));
  std::vector<std::uint8_t> out(16);
  ASSERT_EQ(gfx::ReadRows(b, 32, out.data(), out.size(), nullptr), 2);
  // The bottom row comes first: black, then (4, 5, 6) stored as 6, 5, 4, 0.
  const std::vector<std::uint8_t> expected32 = {0, 0, 0, 0, 6, 5, 4, 0, 3, 2, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(out, expected32);
  ASSERT_EQ(gfx::ReadRows(b, 24, out.data(), out.size(), nullptr), 2);
  // Each row has 6 bytes of colour and 2 of padding to reach a multiple of 4.
  const std::vector<std::uint8_t> expected24 = {0, 0, 0, 6, 5, 4, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 16), expected24);
  ASSERT_EQ(gfx::ReadRows(b, 16, out.data(), out.size(), nullptr), 2);
  // 5-5-5: red 0xF8 -> bits 10-14.
  gfx::Bitmap red(1, 1);
  // 0xF8 >> 3 is 31 and 0x08 >> 3 is 1, giving 0x7C01, stored low byte first.
  red.SetPixel(0, 0, gfx::Rgb(0xF8, 0, 0x08));
  ASSERT_EQ(gfx::ReadRows(red, 16, out.data(), out.size(), nullptr), 1);
  EXPECT_EQ(out[0], 0x01);
  EXPECT_EQ(out[1], 0x7C);
}

TEST(BitmapRows, IndexedDepthsPackNearestTableEntries) {
  gfx::Bitmap b(10, 1);
  for (int x = 0; x < 10; ++x) b.SetPixel(x, 0, x % 2 ? gfx::Rgb(250, 250, 250) : gfx::Rgb(5, 0, 0));
  std::vector<std::uint8_t> out(12);
  // The 0xEE filler shows where writing to the table stops.
  std::vector<std::uint8_t> table(1024, 0xEE);
  ASSERT_EQ(gfx::ReadRows(b, 1, out.data(), out.size(), table.data()), 1);
  // The leftmost pixel is the highest bit. Dark and light alternate as 0 and 1, so eight pixels
  // give 01010101, and the last two give 01 followed by zeros.
  EXPECT_EQ(out[0], 0x55);
  EXPECT_EQ(out[1], 0x40);
  EXPECT_EQ((std::vector<std::uint8_t>(table.begin(), table.begin() + 8)),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(table[8], 0xEE);  // only 2 entries written

  gfx::Bitmap colours(2, 1);
  colours.SetPixel(0, 0, gfx::Rgb(255, 0, 0));  // index 9 of the 16 standard colours
  colours.SetPixel(1, 0, gfx::Rgb(0, 0, 255));  // index 12
  ASSERT_EQ(gfx::ReadRows(colours, 4, out.data(), out.size(), table.data()), 1);
  // The left pixel takes the high half of the byte: 9, then 12.
  EXPECT_EQ(out[0], 0x9C);
  ASSERT_EQ(gfx::ReadRows(colours, 8, out.data(), out.size(), table.data()), 1);
  // The 8-bit index is not fixed by the test; it is followed through the returned table, which
  // must hold pure red there.
  const int i = out[0];
  EXPECT_EQ(table[4 * i + 2], 255);
  EXPECT_EQ(table[4 * i + 1], 0);
  EXPECT_EQ(table[4 * i + 0], 0);
}
