// UTF-8 decoding and encoding, and the East Asian width ranges that take two cells.
#include "platform/utf8.h"

#include <algorithm>
#include <array>

namespace gfx {
namespace {

// Both ends belong to the range.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// East Asian Wide and Fullwidth blocks; half-width katakana (U+FF61..FF9F) stay narrow.
constexpr std::array<CodeRange, 17> WideRanges{{
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
}};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// The lead byte sets the length and gives the first bits, then each continuation byte adds six
// more: E2 82 AC starts as 2, becomes 0x82, then 0x20AC, with length 3. Length 0 comes back only
// when `at` is at or past the end, so a loop that advances by length gets through malformed input.
Utf8Step DecodeUtf8(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {0, 0};
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {ReplacementCharacter, 1};
  }
  // `at` is below the size here, so the subtraction cannot wrap.
  if (text.size() - at < length) return {ReplacementCharacter, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    // Only the lead is consumed, so the byte that broke the sequence is decoded afresh: E2 41
    // gives U+FFFD, then A.
    if (!IsContinuation(byte)) return {ReplacementCharacter, 1};
    value = (value << 6) | (byte & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < minimum || value > 0x10FFFF || surrogate) return {ReplacementCharacter, 1};
  return {value, length};
}

// U+00E9 takes the two-byte branch and is written as C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = ReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int CellWidth(char32_t cp) {
  // The lowest range starts at 0x1100, so Latin text skips the scan; a range added below that
  // needs this bound lowered too.
  if (cp < 0x1100) return 1;
  const bool wide = std::any_of(WideRanges.begin(), WideRanges.end(), [cp](const CodeRange& r) {
    return cp >= r.first && cp <= r.last;
  });
  return wide ? 2 : 1;
}

}  // namespace gfx
