// The text painter without a font: cells as black boxes and the caret as a white bar, both
// clipped to the image wherever the line or the cursor lies.
#include "platform/text_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gfx::Bitmap;
using gfx::TextLayer;

constexpr gfx::Colorref White = gfx::Rgb(255, 255, 255);
constexpr gfx::Colorref Grey = gfx::Rgb(90, 90, 90);

// Paints `text` with the caret over a grey picture and returns the window image.
Bitmap Painted(TextLayer& text, int width, int height) {
  Bitmap backBuffer(width + 64, height + 64);
  backBuffer.Fill(Grey);
  Bitmap image(width, height);
  gfx::TextPainter painter;
  painter.Paint(image, backBuffer, text, true, true);
  return image;
}

TEST(TextPainter, CellsAndCaretPastTheRightEdgeAreClipped) {
  // The caret at every column of a full line, from inside the image to past its edge: 64
  // cells fit in 512 pixels, a line holds 254.
  for (int columns : {10, 63, 64, 65, 100, gfx::TextColumns}) {
    TextLayer text;
    text.Print(std::string(columns, '9'));
    ASSERT_EQ(text.CursorColumn(), columns);
    const Bitmap image = Painted(text, 512, 480);
    const int shownCells = std::min(columns, 64);
    EXPECT_EQ(image.PixelAt(shownCells * 8 - 1, 8), 0u) << columns;  // last visible cell
    if (columns < 64) {
      EXPECT_EQ(image.PixelAt(columns * 8, 8), White) << columns;      // the caret
      EXPECT_EQ(image.PixelAt(columns * 8 + 2, 8), Grey) << columns;   // and after it
    }
    EXPECT_EQ(image.PixelAt(511, 20), Grey) << columns;  // line 1 untouched
  }
}

TEST(TextPainter, ImagesSmallerThanACellOrLine) {
  TextLayer text;
  text.Print("abc\r\ndef");
  for (auto [width, height] : {std::pair{1, 1}, {5, 3}, {8, 16}, {0, 0}, {600, 7}}) {
    const Bitmap image = Painted(text, width, height);
    EXPECT_EQ(image.PixelAt(0, 0), 0u) << width << "x" << height;
  }
}

TEST(TextPainter, CaretOnALineBelowTheImage) {
  TextLayer text;
  text.SetVisibleLines(gfx::TextLines);
  text.SetPosition(3, 40);  // line 40 starts at pixel 640
  const Bitmap image = Painted(text, 512, 480);
  EXPECT_EQ(image.PixelAt(24, 479), Grey);
}

}  // namespace
