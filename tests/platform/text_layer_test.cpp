// The console text layer: cursor placement, cell replacement, TAB, CR LF, scrolling and
// double-width characters.
#include "platform/text_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace {

using gfx::TextLayer;

// The line as text, a wide character written once.
std::string LineText(const TextLayer& layer, int line) {
  std::string out;
  const gfx::TextLine& l = layer.Line(line);
  for (int i = 0; i < l.length; ++i) {
    if (l.cells[i].width != 0) gfx::AppendUtf8(out, l.cells[i].codePoint);
  }
  return out;
}

TEST(TextLayer, SetPositionClampsAndPadsShortLines) {
  struct Case {
    int column, line, expectedColumn, expectedLine;
  };
  const Case cases[] = {
      {-5, 3, 0, 3}, {10, 200, 10, 100}, {300, -1, 254, 0}, {4, 7, 4, 7},
  };
  for (const Case& c : cases) {
    TextLayer layer;
    layer.SetPosition(c.column, c.line);
    EXPECT_EQ(layer.CursorColumn(), c.expectedColumn) << c.column << "," << c.line;
    EXPECT_EQ(layer.CursorLine(), c.expectedLine) << c.column << "," << c.line;
    EXPECT_EQ(LineText(layer, c.expectedLine), std::string(c.expectedColumn, ' '));
  }

  TextLayer layer;
  layer.Print("abcdef");
  layer.SetPosition(2, 0);  // a longer line is left alone
  EXPECT_EQ(LineText(layer, 0), "abcdef");
}

TEST(TextLayer, PrintReplacesCellsAndKeepsTheRestOfTheLine) {
  TextLayer layer;
  layer.Print("abcdef");
  layer.SetPosition(2, 0);
  layer.Print("XY");
  EXPECT_EQ(LineText(layer, 0), "abXYef");
  EXPECT_EQ(layer.CursorColumn(), 4);
  layer.SetPosition(8, 0);  // past the end: padded, then written
  layer.Print("Z");
  EXPECT_EQ(LineText(layer, 0), "abXYef  Z");
}

TEST(TextLayer, TabFillsBlanksToTheNextMultipleOfEight) {
  struct Case {
    int startColumn;
    int expectedColumn;
  };
  const Case cases[] = {{0, 8}, {3, 8}, {8, 16}, {15, 16}, {250, 254}, {254, 254}};
  for (const Case& c : cases) {
    TextLayer layer;
    layer.Print(std::string(c.startColumn, 'x'));
    layer.Print("\t");
    EXPECT_EQ(layer.CursorColumn(), c.expectedColumn) << "from " << c.startColumn;
    EXPECT_EQ(LineText(layer, 0),
              std::string(c.startColumn, 'x') + std::string(c.expectedColumn - c.startColumn, ' '));
  }
}

TEST(TextLayer, CrLfStartsTheNextLineAtColumnZero) {
  TextLayer layer;
  layer.SetPosition(5, 2);
  layer.Print("ab\r\ncd");
  EXPECT_EQ(LineText(layer, 2), "     ab");
  EXPECT_EQ(LineText(layer, 3), "cd");
  EXPECT_EQ(layer.CursorColumn(), 2);
  EXPECT_EQ(layer.CursorLine(), 3);

  layer.Print("\rX");  // CR alone returns to column 0
  EXPECT_EQ(LineText(layer, 3), "Xd");
  layer.Print("\nY");  // LF alone starts a new line too
  EXPECT_EQ(LineText(layer, 4), "Y");
}

TEST(TextLayer, ScrollsByWholeLinesWhenTheCursorLeavesTheVisibleLines) {
  TextLayer layer;
  layer.SetVisibleLines(3);
  layer.TakeChanges();
  layer.Print("one\r\ntwo\r\nthree");
  EXPECT_FALSE(layer.AllChanged());
  layer.Print("\r\n");  // the cursor line falls below the last visible line
  EXPECT_TRUE(layer.AllChanged());
  EXPECT_EQ(layer.CursorLine(), 2);
  layer.Print("four");
  EXPECT_EQ(LineText(layer, 0), "two");
  EXPECT_EQ(LineText(layer, 1), "three");
  EXPECT_EQ(LineText(layer, 2), "four");

  // A line placed below the visible ones comes up to the last visible line when written.
  layer.SetPosition(0, 100);
  layer.Print("low");
  EXPECT_EQ(layer.CursorLine(), 2);
  EXPECT_EQ(LineText(layer, 2), "low");
  EXPECT_EQ(LineText(layer, 1), "");
}

TEST(TextLayer, WideCharactersTakeTwoCells) {
  TextLayer layer;
  layer.Print("あb漢");
  EXPECT_EQ(layer.CursorColumn(), 5);
  EXPECT_EQ(layer.Line(0).cells[0].width, 2);
  EXPECT_EQ(layer.Line(0).cells[1].width, 0);
  EXPECT_EQ(layer.Line(0).cells[2].codePoint, U'b');

  // Half of a wide character overwritten: its other half becomes a blank.
  layer.SetPosition(1, 0);
  layer.Print("x");
  EXPECT_EQ(LineText(layer, 0), " xb漢");
  layer.SetPosition(2, 0);
  layer.Print("いう");  // the second lands on the left half of 漢
  EXPECT_EQ(LineText(layer, 0), " xいう");
  EXPECT_EQ(layer.Line(0).length, 6);
}

TEST(TextLayer, DropsWhatDoesNotFitTheLine) {
  TextLayer layer;
  layer.Print(std::string(300, 'a'));
  EXPECT_EQ(layer.Line(0).length, gfx::TextColumns);
  EXPECT_EQ(layer.CursorColumn(), gfx::TextColumns);

  layer.SetPosition(253, 1);
  layer.Print("あz");  // no room for two cells, room for one
  EXPECT_EQ(LineText(layer, 1), std::string(253, ' ') + "z");
}

TEST(TextLayer, EraseBackTakesBackAnEcho) {
  TextLayer layer;
  layer.Print("abあ");
  layer.EraseBack(2);
  EXPECT_EQ(LineText(layer, 0), "ab");
  EXPECT_EQ(layer.CursorColumn(), 2);

  layer.Print("cd");
  layer.SetPosition(1, 0);
  layer.EraseBack(1);  // inside the line: blanks, the rest stays
  EXPECT_EQ(LineText(layer, 0), " bcd");
  EXPECT_EQ(layer.CursorColumn(), 0);
}

TEST(TextLayer, ControlCharactersAndMalformedBytes) {
  TextLayer layer;
  layer.Print("a\x01\x7F" "b\xFF" "c");
  EXPECT_EQ(LineText(layer, 0), "ab\xEF\xBF\xBD" "c");
}

TEST(TextLayer, ResetEmptiesEveryLine) {
  TextLayer layer;
  layer.Print("a\r\nb");
  layer.SetPosition(3, 50);
  layer.Reset();
  EXPECT_EQ(layer.CursorColumn(), 0);
  EXPECT_EQ(layer.CursorLine(), 0);
  for (int line = 0; line < gfx::TextLines; ++line) EXPECT_EQ(layer.Line(line).length, 0);
  EXPECT_TRUE(layer.AllChanged());
}

}  // namespace
