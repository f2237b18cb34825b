// The InputNumber line: echo and Backspace, the length limit, pasting, and the comma rule.
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gfx::LineInput;
using gfx::TextLayer;

TEST(LineInput, BackspaceTakesBackExactlyTheEcho) {
  TextLayer text;
  text.Print("AREA=");
  LineInput line;
  gfx::ClearLineInput(line);
  gfx::TypeIntoLine(line, text, "1あ\t2");
  EXPECT_EQ(line.text, "1あ\t2");
  EXPECT_EQ(text.CursorColumn(), 17);  // 5, +1, +2, TAB from 8 to 16, +1

  struct Step {
    std::string text;
    int column;
  };
  const Step steps[] = {{"1あ\t", 16}, {"1あ", 8}, {"1", 6}, {"", 5}};
  for (const Step& step : steps) {
    ASSERT_TRUE(gfx::EraseLastCharacter(line, text));
    EXPECT_EQ(line.text, step.text);
    EXPECT_EQ(text.CursorColumn(), step.column);
  }
  EXPECT_EQ(text.CursorColumn(), 5);
  EXPECT_EQ(text.Line(0).length, 5);
  EXPECT_FALSE(gfx::EraseLastCharacter(line, text));
}

TEST(LineInput, KeepsAtMost255Characters) {
  TextLayer text;
  LineInput line;
  gfx::ClearLineInput(line);
  gfx::TypeIntoLine(line, text, std::string(300, '7'));
  EXPECT_EQ(line.text.size(), 255u);
  EXPECT_EQ(text.CursorColumn(), gfx::TextColumns);  // the echo stops at the line's end
  // The characters whose echo did not fit take nothing back from the screen.
  gfx::EraseLastCharacter(line, text);
  EXPECT_EQ(text.CursorColumn(), gfx::TextColumns);
}

TEST(LineInput, PasteTakesTheClipboardUpToItsFirstLineBreak) {
  EXPECT_EQ(gfx::PastableText("12\r\n34"), "12");
  EXPECT_EQ(gfx::PastableText("5\n"), "5");
  EXPECT_EQ(gfx::PastableText("&H10"), "&H10");
}

TEST(NumberPrompt, AsksAgainWhileTheLineHoldsAComma) {
  std::string printed;
  std::vector<std::string> lines = {"1,2", ",", "  12abc"};
  std::size_t next = 0;
  const std::int32_t value = gfx::RunNumberPrompt(
      "AREA=", [&](std::string_view text) { printed += text; },
      [&] { return lines.at(next++); });
  EXPECT_EQ(value, 12);
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(printed,
            "AREA=入力データの個数が多すぎます\r\n"
            "AREA=入力データの個数が多すぎます\r\nAREA=");
}

}  // namespace
