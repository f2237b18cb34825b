// The generator's own 24-bit BMP writer: header fields, bottom-up rows and row padding.
#include "tools/demo_data/bmp_writer.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(BmpWriter, OddWidthRowsArePaddedAndStoredBottomUp) {
  demo::Image image(3, 2);
  image.Set(0, 0, {1, 2, 3});     // top left
  image.Set(2, 1, {10, 20, 30});  // bottom right
  const std::vector<std::uint8_t> bytes = demo::EncodeBmp24(image);

  constexpr std::size_t RowBytes = 12;  // 3 pixels x 3 bytes, padded to 4
  ASSERT_EQ(bytes.size(), 54 + 2 * RowBytes);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Le32(bytes, 2), bytes.size());
  EXPECT_EQ(Le32(bytes, 10), 54u);
  EXPECT_EQ(Le32(bytes, 14), 40u);
  EXPECT_EQ(Le32(bytes, 18), 3u);
  EXPECT_EQ(Le32(bytes, 22), 2u);  // positive height: bottom-up
  EXPECT_EQ(bytes[28], 24);
  EXPECT_EQ(Le32(bytes, 30), 0u);  // uncompressed

  // First stored row is the bottom one; its last pixel is (10, 20, 30) in B, G, R order.
  EXPECT_EQ(bytes[54 + 6], 30);
  EXPECT_EQ(bytes[54 + 7], 20);
  EXPECT_EQ(bytes[54 + 8], 10);
  for (std::size_t pad = 9; pad < RowBytes; ++pad) EXPECT_EQ(bytes[54 + pad], 0) << pad;
  // Second stored row is the top one, starting with (1, 2, 3).
  EXPECT_EQ(bytes[54 + RowBytes], 3);
  EXPECT_EQ(bytes[54 + RowBytes + 1], 2);
  EXPECT_EQ(bytes[54 + RowBytes + 2], 1);
}

}  // namespace
