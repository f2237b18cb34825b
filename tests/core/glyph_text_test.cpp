// Row labels: FormatRight's widths and DrawGlyphText's placement, wrap and cursor.
#include "core/glyph_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/viewer.h"

// Checks FormatRight against a table of widths, then draws text into a scroll buffer filled with
// recognisable glyphs. The fixture gives each glyph its own colour, so reading one pixel tells
// which glyph landed in a cell, and 0 means nothing was drawn there. Cells are 8 by 8 pixels, so
// column and row times 8 give the cell's top left pixel.
TEST(FormatRight, PadsOrCutsToTheWidth) {
  struct Case {
    std::int32_t value;
    std::int16_t width;
    const char* expected;
  } cases[] = {{7, 4, "   7"},         {4095, 4, "4095"},          {12345, 4, "2345"},
               {-5, 4, "  -5"},        {7, 12, "          7"},     {0, 1, "0"},
               {-39, 4, " -39"},       {7, 0, ""},                 {7, -3, ""},
               {INT32_MIN, 20, "         -2147483648"}};
  // A number too long for its width loses leading digits (12345 in 4 gives 2345), and a zero or
  // negative width gives an empty string.
  for (const Case& c : cases) EXPECT_EQ(FormatRight(c.value, c.width), c.expected) << c.value << "/" << c.width;
}

class GlyphTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewer.surfaces.ScrollBuffer.SetImage(std::make_unique<gfx::Bitmap>(800, 40));
    // Glyph i is filled with colour i + 1 so each cell tells which glyph drew it.
    for (int i = 0; i < GlyphCount; ++i) {
      auto glyph = std::make_unique<gfx::Bitmap>(8, 8);
      glyph->Fill(static_cast<gfx::Colorref>(i + 1));
      viewer.surfaces.GlyphSet[i].SetImage(std::move(glyph));
    }
  }
  gfx::Colorref At(int x, int y) { return viewer.surfaces.ScrollBuffer.Bitmap()->PixelAt(x, y); }
  void SetGlyphCursor(std::int16_t column, std::int16_t row) {
    ::SetGlyphCursor(viewer, column, row);
  }
  void DrawGlyphText(std::string_view text) { ::DrawGlyphText(viewer, text); }

  Viewer viewer{"", ViewerServices{}};
  // Refers into viewer, so it must stay declared after it; it shows the cursor as the latest draw
  // left it.
  const GlyphCursorPosition& GlyphCursor = viewer.glyphCursor;
};

TEST_F(GlyphTextTest, FourCharactersFromCursorOneTwo) {
  SetGlyphCursor(1, 2);
  // The glyph index is the byte minus 32, modulo 256: "7" is 55 and gives 23, while byte 1 gives
  // -31, which becomes 225.
  DrawGlyphText(" 7A\x01");
  EXPECT_EQ(At(7, 16), 0u);
  EXPECT_EQ(At(8, 16), 1u);                 // blank: glyph 0
  EXPECT_EQ(At(16, 23), 16u + 7 + 1);       // "7": glyph 23
  EXPECT_EQ(At(24, 20), 33u + 1);           // "A": glyph 33
  EXPECT_EQ(At(39, 23), 225u + 1);          // byte 1 wraps to glyph 225
  EXPECT_EQ(At(40, 16), 0u);
  EXPECT_EQ(At(8, 24), 0u);
  EXPECT_EQ(GlyphCursor.column, 5);
  EXPECT_EQ(GlyphCursor.row, 2);
}

TEST_F(GlyphTextTest, ColumnSeventyNineWrapsToTheNextRow) {
  SetGlyphCursor(79, 0);
  DrawGlyphText("12");
  // Column 79 is still drawn, at x 632; the wrap affects the next character.
  EXPECT_EQ(At(79 * 8, 0), 17u + 1);
  EXPECT_EQ(At(0, 8), 18u + 1);
  EXPECT_EQ(GlyphCursor.column, 1);
  EXPECT_EQ(GlyphCursor.row, 1);
}

TEST_F(GlyphTextTest, EmptyTextAndMissingGlyphsDrawNothing) {
  SetGlyphCursor(0, 0);
  DrawGlyphText("");
  EXPECT_EQ(GlyphCursor.column, 0);
  // Glyph 17 belongs to "1" (49 - 32). Without an image its cell stays untouched, yet the cursor
  // advances.
  viewer.surfaces.GlyphSet[17].DeleteImage();
  DrawGlyphText("1");
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(GlyphCursor.column, 1);
}
