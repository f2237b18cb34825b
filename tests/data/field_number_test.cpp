// The number conversion of field text and the 16- and 32-bit store rules.
#include "data/field_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ConversionCase {
  std::string text;
  double expected;
};

TEST(FieldNumber, ConvertsEachForm) {
  // Spaces and tabs before a number are passed over, but a CR or LF there gives 0. Conversion
  // stops at the first character that can't continue the number: "1.2.3" gives 1.2, "1e3" gives 1
  // because exponents aren't read, and "&O19" gives 1 because 9 is no octal digit. A sign doesn't
  // go with a radix prefix, so "-&H10" is 0.
  const ConversionCase cases[] = {
      {"12", 12},          {"  12", 12},       {"12  ", 12},     {"\t12", 12},
      {"+7", 7},           {"-3.9", -3.9},     {".5", 0.5},      {"5.", 5},
      {"1.2.3", 1.2},      {"1e3", 1},         {"1E3", 1},       {"-", 0},
      {"", 0},             {"abc", 0},         {"&H1F", 31},     {"&h1f", 31},
      {"&HFFFF", 65535},   {"&O17", 15},       {"&o17", 15},     {"&O19", 1},
      {"&X5", 0},          {"&", 0},           {"&H", 0},        {"-&H10", 0},
      {"\"12\"", 0},       {"+-5", 0},         {"--5", 0},       {"\r12", 0},
      {"\n12", 0},         {"  &H10", 16},     {"4660", 4660},   {"&H1234", 4660},
      {"007", 7},          {"-0.25", -0.25},   {"12abc", 12},    {"1 2", 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FieldNumber(c.text), c.expected) << "text: [" << c.text << "]";
  }
}

TEST(FieldNumber, ReadsOnlyTheGivenBytes) {
  // The view ends after 3 while the string runs on, so a conversion that ignored the view's length
  // would give 123456.
  const std::string text = "123456";
  EXPECT_EQ(FieldNumber(std::string_view(text).substr(0, 3)), 123);
}

TEST(FieldNumber, RadixRunsBeyondSixtyFourBitsKeepTheirLastSixtyFourBits) {
  EXPECT_EQ(FieldNumber("&HFFFFFFFFFFFFFFFF"), 18446744073709551615.0);
  // 16^16 + 5 and 2 * 8^21 + 7 are 2^64 + 5 and 2^64 + 7: the top digit wraps out.
  EXPECT_EQ(FieldNumber("&H1" + std::string(15, '0') + "5"), 5);
  EXPECT_EQ(FieldNumber("&O2" + std::string(20, '0') + "7"), 7);
  // Nineteen hex digits hold 76 bits, so the leading 1, 2 and 3 drop out and the last sixteen
  // digits remain.
  EXPECT_EQ(FieldNumber("&H123456789ABCDEF0012"), FieldNumber("&H456789ABCDEF0012"));
}

TEST(FieldNumber, HugeDecimalRunsGiveInfinityNeverNaN) {
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_TRUE(std::isinf(FieldNumber(huge)));
  EXPECT_TRUE(std::isinf(FieldNumber("-" + huge)));
  EXPECT_EQ(FieldNumber(std::string(400, '0') + "7"), 7);
  EXPECT_EQ(FieldNumber("0." + std::string(400, '0') + "5"), 0);
  EXPECT_EQ(StoreField16(FieldNumber(huge)), 0);
  EXPECT_EQ(StoreCell32(FieldNumber(huge)), 0);
}

struct StoreCase {
  double number;
  int expected;
};

TEST(StoreField16, TruncatesToThirtyTwoBitsAndKeepsTheLowSixteen) {
  // 65535 has the low half 0xFFFF, which is -1 in 16 signed bits; -32769 leaves 0x7FFF, 32767. The
  // fraction goes before the range is judged, so 2147483647.9 still fits and gives -1. Beyond 32
  // bits the result is 0, not a wrap: 1e12 would otherwise leave 0x1000, 4096.
  const StoreCase cases[] = {
      {2.9, 2},          {-2.9, -2},        {-3.9, -3},       {0.5, 0},
      {65535, -1},       {65536, 0},        {65537, 1},       {32767, 32767},
      {32768, -32768},   {-32769, 32767},   {2147483647.9, -1}, {-2147483648.5, 0},
      {2147483648.0, 0}, {-2147483649.0, 0}, {1e12, 0},       {-1e12, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoreField16(c.number), c.expected) << "number: " << c.number;
  }
}

TEST(StoreField16, NonFiniteNumbersStoreZero) {
  EXPECT_EQ(StoreField16(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(StoreField16(-std::numeric_limits<double>::infinity()), 0);
  // NaN compares false with every bound, so a check that only rejects numbers found too small or
  // too large would let it through.
  EXPECT_EQ(StoreField16(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(StoreCell32, TruncatesToSixtyFourBitsAndKeepsTheLowThirtyTwo) {
  // 4294967295 is 32 set bits, hence -1. 2^63 - 1024 ends in 0xFFFFFC00, which is -1024 as a
  // signed 32-bit number.
  const StoreCase cases[] = {
      {4660, 4660},
      {-7.9, -7},
      {4294967295.0, -1},
      {4294967296.0, 0},
      {4294967296.0 + 5, 5},
      {-9223372036854775808.0, 0},        // -2^63 is in range; its low 32 bits are 0
      {-9223372036854775808.0 - 4096, 0},  // below the range
      {9223372036854775808.0, 0},          // 2^63 is beyond the range
      {9223372036854774784.0, -1024},      // the largest double below 2^63
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoreCell32(c.number), c.expected) << "number: " << c.number;
  }
}

}  // namespace
