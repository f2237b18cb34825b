// COLORREF pixels written as 0x00RRGGBB screen words: the bytes swap, the top byte goes, and
// the copy keeps to the rows and columns it is given.
#include "platform/gfx/screen_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ScreenPixels, CopyAsXrgbSwapsRedAndBlueWithinTheGivenRectangle) {
  gfx::Bitmap image(3, 2);
  image.SetPixel(0, 0, gfx::Rgb(0x12, 0x34, 0x56));
  image.SetPixel(1, 0, gfx::Rgb(0xFF, 0, 0));
  image.SetPixel(2, 0, gfx::Rgb(0, 0, 0xFF));
  image.SetPixel(0, 1, gfx::Rgb(1, 2, 3));
  image.Row(1)[1] = 0xAA000000u | gfx::Rgb(9, 8, 7);  // a stray top byte is no colour
  constexpr std::uint32_t Untouched = 0xDEADBEEF;
  constexpr int PitchWords = 5;  // two words of padding a row
  std::vector<std::uint32_t> screen(PitchWords * 3, Untouched);

  // Wider and taller than the image: clipped to it.
  gfx::CopyAsXrgb(image, 9, 9, screen.data(), PitchWords * 4);
  EXPECT_EQ(screen[0], 0x123456u);
  EXPECT_EQ(screen[1], 0xFF0000u);
  EXPECT_EQ(screen[2], 0x0000FFu);
  EXPECT_EQ(screen[3], Untouched);
  EXPECT_EQ(screen[PitchWords + 0], 0x010203u);
  EXPECT_EQ(screen[PitchWords + 1], 0x090807u);
  EXPECT_EQ(screen[2 * PitchWords], Untouched);

  // Smaller than the image: only that corner is written.
  std::fill(screen.begin(), screen.end(), Untouched);
  gfx::CopyAsXrgb(image, 2, 1, screen.data(), PitchWords * 4);
  EXPECT_EQ(screen[1], 0xFF0000u);
  EXPECT_EQ(screen[2], Untouched);
  EXPECT_EQ(screen[PitchWords], Untouched);
}

}  // namespace
