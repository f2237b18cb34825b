// The InputNumber conversion: blanks, "&H"/"&O" forms, sign, fraction, truncation, range.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/console_window.h"

namespace {

// A row pairs one typed line with the number the conversion must give for it.
struct NumberCase {
  std::string_view text;
  std::int32_t expected;
};

// Reading stops at the first character that does not fit: "&o19" gives 1 because 9 is no octal
// digit, and "-&H10" gives 0 because no decimal digit follows the sign.
constexpr NumberCase NumberCases[] = {
    {"", 0},
    {"  12abc", 12},
    {"\t 7", 7},
    {"-3.9", -3},
    {"3.9", 3},
    {"+7", 7},
    {".5", 0},
    {"1.2.3", 1},
    {"1e3", 1},
    {"-", 0},
    {"abc", 0},
    {"&H10", 16},
    {"&h1f", 31},
    {"&HFFFF", 65535},
    {"&O17", 15},
    {"&o19", 1},
    {"&", 0},
    {"&X1", 0},
    {"-&H10", 0},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"99999999999999999999", 2147483647},   // beyond the range: saturates
    {"-99999999999999999999", -2147483647 - 1},
    {"&HFFFFFFFF", 2147483647},             // the &H forms carry no sign
    {"16 ", 16},
};

TEST(ConvertInputNumber, FollowsTheLineRules) {
  for (const NumberCase& c : NumberCases) {
    EXPECT_EQ(gfx::ConvertInputNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

// 400 digits go past 64 bits and even a double's range, in both bases, so the result must saturate
// instead of wrapping.
TEST(ConvertInputNumber, ToleratesAnEndlessDigitRun) {
  const std::string digits(400, '9');
  EXPECT_EQ(gfx::ConvertInputNumber(digits), 2147483647);
  EXPECT_EQ(gfx::ConvertInputNumber("&H" + digits), 2147483647);
}

}  // namespace
