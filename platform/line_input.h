// The line typed into InputNumber and the prompt loop around it: at most 255 characters,
// each remembered with the cells its echo took, so that Backspace takes back what was shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_layer.h"

namespace gfx {

constexpr int MaxInputCharacters = 255;
constexpr std::string_view TooManyItemsMessage = "入力データの個数が多すぎます";

struct LineInput {
  std::string text;                    // UTF-8
  std::vector<std::uint8_t> echoCells; // one entry per character
};

void ClearLineInput(LineInput& line);

// Appends typed UTF-8 text and echoes it on the layer. Control characters other than TAB
// are ignored; characters past the 255th are dropped.
void TypeIntoLine(LineInput& line, TextLayer& text, std::string_view typed);

// Removes the last character and its echo; false when the line is empty.
bool EraseLastCharacter(LineInput& line, TextLayer& text);

// What Ctrl+V appends: the clipboard's text up to its first line break.
std::string_view PastableText(std::string_view clipboard);

// Prints the prompt and collects lines until one holds no comma, answering each line with
// a comma by the too-many-items message; then converts the line.
std::int32_t RunNumberPrompt(std::string_view prompt,
                             const std::function<void(std::string_view)>& print,
                             const std::function<std::string()>& collectLine);

}  // namespace gfx
