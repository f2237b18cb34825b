// Raster operations bit by bit, nearest-neighbour scaling and clipping at every edge.
#include "platform/gfx/blit.h"

#include <gtest/gtest.h>

#include <cstdint>

using gfx::Bitmap;
using gfx::Rect;

namespace {

// These tests check copying and scaling between bitmaps under a raster operation. Small sources
// are blitted onto known targets, and each result pixel is compared with a value worked out
// separately from the source and the old target. Blit places a source unscaled at a position,
// while StretchBlit maps one rectangle onto another; both clip to the target. Filled supplies
// uniform operands for the bit arithmetic, and Numbered supplies distinct pixels for tests where
// position matters.
Bitmap Filled(int w, int h, gfx::Colorref c) {
  Bitmap b(w, h);
  b.Fill(c);
  return b;
}

// Each pixel's value encodes its position, so a misplaced pixel shows.
Bitmap Numbered(int w, int h) {
  // No value is 0: pixel (0, 0) is 0x0101 and pixel (2, 1) is 0x0203, so a copied pixel differs
  // from a blank one.
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, static_cast<gfx::Colorref>((y + 1) * 256 + x + 1));
  return b;
}

}  // namespace

TEST(RasterOperation, EveryPatternFreeCodeFollowsItsTable) {
  // The low bytes 11001100 and 10101010 contain all four pairs of source and target bit, so one
  // pixel exercises the whole truth table.
  const std::uint32_t s = 0x00F0CC, d = 0x00AAAA;
  struct Case {
    std::uint32_t rop;
    std::uint32_t expected;
  } cases[] = {
      {gfx::RopSrcCopy, s},
      {gfx::RopSrcAnd, s & d},
      {gfx::RopSrcPaint, s | d},
      {0x660046, (s ^ d)},                    // SRCINVERT
      {0x440328, (s & ~d) & 0xFFFFFF},        // SRCERASE
      {0x330008, (~s) & 0xFFFFFF},            // NOTSRCCOPY
      {0x1100A6, (~(s | d)) & 0xFFFFFF},      // NOTSRCERASE
      {0xBB0226, (~s | d) & 0xFFFFFF},        // MERGEPAINT
      {0x550009, (~d) & 0xFFFFFF},            // DSTINVERT
      {0x000042, 0},                          // BLACKNESS
      {0xFF0062, 0xFFFFFF},                   // WHITENESS
  };
  // Bits 16 to 23 of the code are the truth table. Equal halves, as in 0x66, mean that the pattern
  // has no effect. The inverting rows are cut to 24 bits because the top byte of a result pixel
  // must stay 0.
  for (const Case& c : cases) {
    Bitmap target = Filled(3, 2, d);
    Bitmap source = Filled(3, 2, s);
    ASSERT_TRUE(gfx::Blit(target, 0, 0, source, c.rop)) << std::hex << c.rop;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(target.PixelAt(x, y), c.expected) << std::hex << "rop " << c.rop;
  }
}

TEST(RasterOperation, PatternCodesAreRefusedAndDrawNothing) {
  // In each of these the two halves of the table byte differ, for example 0xF0 or 0x5A, so the
  // result would depend on a pattern.
  for (std::uint32_t rop : {0xF00021u, 0x5A0049u, 0xFB0A09u, 0xB8074Au}) {
    EXPECT_TRUE(gfx::RopUsesPattern(rop));
    Bitmap target = Filled(2, 2, 0x123456);
    // Refusal is reported by the return value, and the target keeps its old pixels.
    EXPECT_FALSE(gfx::Blit(target, 0, 0, Filled(2, 2, 0xFFFFFF), rop));
    EXPECT_EQ(target.PixelAt(1, 1), 0x123456u);
  }
  EXPECT_FALSE(gfx::RopUsesPattern(gfx::RopSrcCopy));
}

TEST(RasterOperation, MaskThenSpriteShowsSpriteOnlyWhereMaskIsBlack) {
  Bitmap background = Filled(2, 1, 0x336699);
  Bitmap mask(2, 1), sprite(2, 1);
  mask.SetPixel(0, 0, 0xFFFFFF);  // transparent
  mask.SetPixel(1, 0, 0);         // opaque
  sprite.SetPixel(0, 0, 0);
  sprite.SetPixel(1, 0, 0x00FF00);
  // AND must come first: white keeps 0x336699 and black clears the other pixel to 0. OR then adds
  // 0 to the first and 0x00FF00 to the cleared one. In the reverse order the mask would erase the
  // sprite.
  gfx::Blit(background, 0, 0, mask, gfx::RopSrcAnd);
  gfx::Blit(background, 0, 0, sprite, gfx::RopSrcPaint);
  EXPECT_EQ(background.PixelAt(0, 0), 0x336699u);
  EXPECT_EQ(background.PixelAt(1, 0), 0x00FF00u);
}

TEST(Blit, ClipsAtEveryEdgeIncludingNegativePositions) {
  const Bitmap source = Numbered(4, 3);
  struct Case {
    // The positions overhang the left, top, right and bottom edges and a corner; (-5, 0) and (6,
    // 4) lie wholly outside the target.
    int x, y;
  } cases[] = {{-2, 0}, {0, -2}, {3, 0}, {0, 2}, {-3, -2}, {4, 1}, {-5, 0}, {6, 4}};
  for (const Case& c : cases) {
    Bitmap target = Filled(6, 4, 0xABCDEF);
    gfx::Blit(target, c.x, c.y, source, gfx::RopSrcCopy);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        // Going back from target to source: with the source at x -2, target column 0 must show
        // source column 2.
        const int sx = x - c.x, sy = y - c.y;
        const gfx::Colorref expected = source.Contains(sx, sy) ? source.PixelAt(sx, sy) : 0xABCDEF;
        ASSERT_EQ(target.PixelAt(x, y), expected) << "at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
  }
}

TEST(Blit, OverlappingCopyWithinOneBitmapMovesRowsIntact) {
  Bitmap b = Numbered(5, 6);
  const Bitmap before = b;
  // Rows 0 to 4 move down by one within the same bitmap. Copying from the top would overwrite row
  // 1 before it is read for row 2.
  gfx::StretchBlit(b, {0, 1, 5, 5}, b, {0, 0, 5, 5}, gfx::RopSrcCopy);
  for (int y = 1; y < 6; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(b.PixelAt(x, y), before.PixelAt(x, y - 1));
  // Row 0 is outside the destination and stays as it was.
  EXPECT_EQ(b.PixelAt(2, 0), before.PixelAt(2, 0));
}

TEST(StretchBlit, NearestNeighbourRepeatsAndDropsWithoutBlending) {
  Bitmap source(2, 1);
  source.SetPixel(0, 0, 0x0000FF);
  source.SetPixel(1, 0, 0xFF0000);
  Bitmap wide(4, 2);
  // Each source column becomes two target columns and the single row becomes two, with no mixed
  // colours between them.
  gfx::StretchBlit(wide, {0, 0, 4, 2}, source, {0, 0, 2, 1}, gfx::RopSrcCopy);
  const gfx::Colorref expectedWide[4] = {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(wide.PixelAt(x, y), expectedWide[x]);

  const Bitmap numbered = Numbered(6, 1);
  Bitmap narrow(3, 1);
  // The scale is 2, so the centre of target column 0 falls at 0.5 * 2 = 1, of column 1 at 1.5 * 2
  // = 3, and of column 2 at 2.5 * 2 = 5.
  gfx::StretchBlit(narrow, {0, 0, 3, 1}, numbered, {0, 0, 6, 1}, gfx::RopSrcCopy);
  // Every second column, sampled at pixel centres: 1, 3, 5.
  EXPECT_EQ(narrow.PixelAt(0, 0), numbered.PixelAt(1, 0));
  EXPECT_EQ(narrow.PixelAt(1, 0), numbered.PixelAt(3, 0));
  EXPECT_EQ(narrow.PixelAt(2, 0), numbered.PixelAt(5, 0));
}

TEST(StretchBlit, ScaledDrawClipsLikeUnscaled) {
  const Bitmap source = Numbered(2, 2);
  Bitmap target = Filled(3, 3, 0x111111);
  // The 4 x 4 destination covers -2 to 1 on both axes. Target pixel (0, 0) is offset 2 in it,
  // which maps to source pixel 1.
  gfx::StretchBlit(target, {-2, -2, 4, 4}, source, {0, 0, 2, 2}, gfx::RopSrcCopy);
  // Only the doubled bottom-right source pixel falls inside.
  EXPECT_EQ(target.PixelAt(0, 0), source.PixelAt(1, 1));
  EXPECT_EQ(target.PixelAt(1, 1), source.PixelAt(1, 1));
  EXPECT_EQ(target.PixelAt(2, 2), 0x111111u);
}

TEST(StretchBlit, EmptyRectanglesDrawNothing) {
  Bitmap target = Filled(2, 2, 0x010203);
  const Bitmap source = Filled(2, 2, 0xFFFFFF);
  // An empty or negative size counts as success with nothing to draw, unlike a refused operation,
  // and a negative height does not mirror.
  EXPECT_TRUE(gfx::StretchBlit(target, {0, 0, 0, 2}, source, {0, 0, 2, 2}, gfx::RopSrcCopy));
  EXPECT_TRUE(gfx::StretchBlit(target, {0, 0, 2, -1}, source, {0, 0, 2, 2}, gfx::RopSrcCopy));
  EXPECT_EQ(target.PixelAt(0, 0), 0x010203u);
}

// Rows go in fixed-size blocks and then a tail: widths on both sides of a block, clipped at
// the left so that the blocks start off the bitmaps' own alignment.
TEST(Blit, CombiningRowsOfEveryWidthTouchEachPixelOnce) {
  // AND and OR give the same result when applied twice, but a second XOR restores the old pixel,
  // so XOR is what exposes a pixel handled twice.
  for (std::uint32_t rop : {gfx::RopSrcAnd, gfx::RopSrcPaint, 0x660046u /* SRCINVERT */}) {
    for (int width : {1, 7, 8, 9, 16, 17, 23, 33}) {
      // At -3 the first three source columns are cut off, which leaves nothing of the narrowest
      // source. At 2 even width 33 ends at column 35 of 40, so the right edge does not clip.
      for (int x : {0, -3, 2}) {
        const Bitmap source = Numbered(width, 3);
        Bitmap target = Numbered(40, 4);
        const Bitmap before = target;
        gfx::Blit(target, x, 1, source, rop);
        for (int ty = 0; ty < 4; ++ty)
          for (int tx = 0; tx < 40; ++tx) {
            const gfx::Colorref d = before.PixelAt(tx, ty);
            const int sx = tx - x, sy = ty - 1;
            // Row 0 and the columns beside the source must keep their old value, which catches a
            // block that writes past the row's end.
            gfx::Colorref expected = d;
            if (source.Contains(sx, sy)) {
              const gfx::Colorref s = source.PixelAt(sx, sy);
              expected = rop == gfx::RopSrcAnd ? (s & d) : rop == gfx::RopSrcPaint ? (s | d) : (s ^ d);
            }
            ASSERT_EQ(target.PixelAt(tx, ty), expected)
                << std::hex << "rop " << rop << std::dec << " width " << width << " at " << x
                << " pixel " << tx << "," << ty;
          }
      }
    }
  }
}
