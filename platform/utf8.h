// UTF-8 reading for the console: one code point at a time, a malformed byte read as
// U+FFFD so that no input can stall or overrun the decoder; and the cell width of a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gfx {

constexpr char32_t ReplacementCharacter = 0xFFFD;

struct Utf8Step {
  char32_t codePoint = 0;
  std::size_t length = 0;  // bytes consumed, at least 1 while `at` is inside the text
};

// Decodes the code point starting at byte `at`; overlong forms, surrogates and values
// above U+10FFFF count as one malformed byte.
Utf8Step DecodeUtf8(std::string_view text, std::size_t at);

void AppendUtf8(std::string& out, char32_t codePoint);

// 2 for East Asian wide and full-width characters (CJK, kana, hangul, full-width forms),
// 1 otherwise.
int CellWidth(char32_t codePoint);

}  // namespace gfx
