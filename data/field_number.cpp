// The number conversion of a field's text and the two store rules.
#include "data/field_number.h"

#include <cstddef>

namespace {

constexpr double Int32Limit = 2147483648.0;           // 2^31
constexpr double Int64Limit = 9223372036854775808.0;  // 2^63
constexpr int HexBits = 4;
constexpr int OctalBits = 3;
constexpr std::size_t ExactDecimalDigits = 15;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int OctalDigitValue(char c) { return (c >= '0' && c <= '7') ? c - '0' : -1; }

// An &H or &O digit run; a run longer than 64 bits wraps modulo 2^64, so only its
// last 64 bits count. `at` ends after the run.
template <typename DigitValue>
double RadixRun(std::string_view text, std::size_t& at, int bitsPerDigit, DigitValue digitValue) {
  uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = digitValue(text[at]);
    if (digit < 0) break;
    value = (value << bitsPerDigit) | static_cast<uint64_t>(digit);
  }
  return static_cast<double>(value);
}

double AmpersandForm(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return 0.0;
  const char form = text[at];
  if (form != 'H' && form != 'h' && form != 'O' && form != 'o') return 0.0;
  ++at;
  if (form == 'H' || form == 'h') return RadixRun(text, at, HexBits, HexDigitValue);
  return RadixRun(text, at, OctalBits, OctalDigitValue);
}

double DecimalForm(std::string_view text, std::size_t& at, bool& digits) {
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  const std::size_t runStart = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  digits = at > runStart;

  double value = 0.0;
  if (at - runStart <= ExactDecimalDigits) {
    // Every partial sum of up to 15 digits is an integer below 2^53, so summing in doubles
    // gives exactly the integer: read it as one.
    std::uint64_t whole = 0;
    for (std::size_t i = runStart; i < at; ++i) whole = whole * 10 + static_cast<unsigned>(text[i] - '0');
    value = static_cast<double>(whole);
  } else {
    // Each digit times 10^k, k counted from the last digit. Zero digits add nothing and
    // are skipped, so an overflowing power (infinity) never meets a zero digit (NaN).
    double power = 1.0;
    for (std::size_t i = at; i > runStart; --i) {
      const int digit = text[i - 1] - '0';
      if (digit != 0) value += digit * power;
      power *= 10.0;
    }
  }

  if (at < text.size() && text[at] == '.') {
    double divisor = 1.0;
    for (++at; at < text.size() && IsDigit(text[at]); ++at) {
      digits = true;
      divisor *= 10.0;
      value += (text[at] - '0') / divisor;
    }
  }
  return negative ? -value : value;
}

}  // namespace

FieldReading ReadFieldNumber(std::string_view text) {
  FieldReading reading;
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at < text.size() && text[at] == '&') {
    const std::size_t formAt = ++at;
    reading.value = AmpersandForm(text, at);
    // The run starts after the form letter; no letter means no run.
    reading.hasDigits = at > formAt + 1;
  } else {
    reading.value = DecimalForm(text, at, reading.hasDigits);
  }
  while (at < text.size() && IsBlank(text[at])) ++at;
  reading.restIgnored = at < text.size();
  return reading;
}

double FieldNumber(std::string_view text) { return ReadFieldNumber(text).value; }

int16_t StoreField16(double number) {
  // The negated test also sends NaN to 0.
  if (!(number > -Int32Limit - 1.0 && number < Int32Limit)) return 0;
  const auto truncated = static_cast<int32_t>(number);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(truncated)));
}

int32_t StoreCell32(double number) {
  // -2^63 is the lowest double that truncates into range; the next one down is 2^63 + 2048 away.
  if (!(number >= -Int64Limit && number < Int64Limit)) return 0;
  const auto truncated = static_cast<int64_t>(number);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(truncated)));
}
