// The number conversion of an InputNumber line: "&H"/"&O" forms or a signed decimal with
// a fraction, read up to the first byte that does not fit and truncated toward zero.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/console_window.h"

namespace gfx {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An unsigned run of digits below `base`, accumulated in double so that no run overflows.
double ReadRadixRun(std::string_view text, std::size_t at, int base) {
  double value = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at]);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

double ReadDecimal(std::string_view text, std::size_t at) {
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  double value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
  }
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      value += (text[at] - '0') * scale;
      scale /= 10;
    }
  }
  return negative ? -value : value;
}

double ReadNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at >= text.size()) return 0;
  if (text[at] != '&') return ReadDecimal(text, at);
  const char form = at + 1 < text.size() ? text[at + 1] : '\0';
  if (form == 'H' || form == 'h') return ReadRadixRun(text, at + 2, 16);
  if (form == 'O' || form == 'o') return ReadRadixRun(text, at + 2, 8);
  return 0;
}

}  // namespace

std::int32_t ConvertInputNumber(std::string_view text) {
  // Values beyond the 32-bit range saturate, so a long answer never wraps into a valid one.
  constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double Highest = std::numeric_limits<std::int32_t>::max();
  const double value = std::trunc(ReadNumber(text));
  if (value <= Lowest) return std::numeric_limits<std::int32_t>::min();
  if (value >= Highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace gfx
