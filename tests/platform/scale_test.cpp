// Whole-number enlargement: the fullscreen factor for a screen size, and the blocks, the
// offset and the clipping of ScaleInteger.
#include "platform/gfx/scale.h"

#include <gtest/gtest.h>

// The factor is the smaller of the two whole quotients, and at least 1: 1920 x 1080 gives 3 and 2,
// so 2, while 640 x 400 gives 1 and 0, so 1.
TEST(FitScale, LargestWholeFactorThatFitsBothWays) {
  struct Case {
    int screenWidth, screenHeight, expected;
  };
  // The window's client area is 512 x 480.
  for (const Case& c : {Case{1280, 1024, 2}, Case{1920, 1080, 2}, Case{2560, 1440, 3},
                        Case{3840, 2160, 4}, Case{1536, 1440, 3}, Case{1535, 1440, 2},
                        Case{1536, 1439, 2}, Case{1024, 768, 1}, Case{640, 400, 1},
                        Case{7680, 4320, 9}, Case{0, 0, 1}})
    EXPECT_EQ(gfx::FitScale(c.screenWidth, c.screenHeight, 512, 480), c.expected)
        << c.screenWidth << "x" << c.screenHeight;
  // An empty source has no quotient to take; the answer is still 1.
  EXPECT_EQ(gfx::FitScale(100, 100, 0, 10), 1);
}

TEST(ScaleInteger, EachPixelBecomesABlockAtTheOffsetClippedToTheTarget) {
  gfx::Bitmap source(3, 2);
  // The six pixels get the distinct values 1 to 6, so a swapped row or column shows up.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.SetPixel(x, y, static_cast<gfx::Colorref>(1 + x + 3 * y));
  for (int factor : {1, 2, 3, 5}) {
    // The negative offset cuts at the left and top; factor 5 makes 15 x 10, which overruns the 12
    // x 9 target at the right and bottom.
    for (auto [left, top] : {std::pair{0, 0}, std::pair{4, 1}, std::pair{-4, -3}}) {
      gfx::Bitmap target(12, 9);
      target.Fill(0x777777);
      gfx::ScaleInteger(source, target, factor, left, top);
      for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
          const int sx = x - left, sy = y - top;
          // Negative distances must be ruled out before dividing, since -1 / 2 is 0 and would pick
          // the first source pixel.
          const bool inside = sx >= 0 && sy >= 0 && sx < 3 * factor && sy < 2 * factor;
          const gfx::Colorref expected =
              inside ? source.PixelAt(sx / factor, sy / factor) : gfx::Colorref{0x777777};
          ASSERT_EQ(target.PixelAt(x, y), expected)
              << "factor " << factor << " offset " << left << "," << top << " at " << x << "," << y;
        }
    }
  }
  gfx::Bitmap target(4, 4);
  gfx::ScaleInteger(source, target, 2, 50, 50);  // wholly outside: nothing drawn, no fault
  // Factor 0 draws nothing either; the source holds no 0, so a 0 at the corner proves it.
  gfx::ScaleInteger(source, target, 0, 0, 0);
  EXPECT_EQ(target.PixelAt(0, 0), 0u);
}
