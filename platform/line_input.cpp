// Editing of the InputNumber line and the comma rule of the prompt loop.
#include "platform/line_input.h"

#include "platform/console_window.h"
#include "platform/utf8.h"

namespace gfx {

// Keeps the typed text, its echo on the text layer and the cell counts in echoCells in step.
// TypeIntoLine adds one entry per code point, and EraseLastCharacter uses the last entry to undo
// exactly that echo. RunNumberPrompt works apart from this, through the print and collectLine
// callbacks it is given.
void ClearLineInput(LineInput& line) {
  line.text.clear();
  line.echoCells.clear();
  line.echoCells.reserve(MaxInputCharacters);
}

void TypeIntoLine(LineInput& line, TextLayer& text, std::string_view typed) {
  std::size_t at = 0;
  while (at < typed.size()) {
    const Utf8Step step = DecodeUtf8(typed, at);
    at += step.length;
    const char32_t cp = step.codePoint;
    if ((cp < 0x20 && cp != U'\t') || cp == 0x7F) continue;
    // The limit counts code points, not bytes, and the rest of the typed text is dropped with this
    // one.
    if (line.echoCells.size() >= MaxInputCharacters) return;
    std::string one;
    AppendUtf8(one, cp);
    const int before = text.CursorColumn();
    text.Print(one);
    line.text += one;
    // The width is measured from how far the cursor moved.
    line.echoCells.push_back(static_cast<std::uint8_t>(text.CursorColumn() - before));
  }
}

bool EraseLastCharacter(LineInput& line, TextLayer& text) {
  if (line.echoCells.empty()) return false;
  text.EraseBack(line.echoCells.back());
  line.echoCells.pop_back();
  // Drop the last code point: continuation bytes, then its lead byte.
  while (!line.text.empty() && (static_cast<unsigned char>(line.text.back()) & 0xC0) == 0x80) {
    // For E3 81 82 this removes 82 and 81; the pop after the loop takes E3.
    line.text.pop_back();
  }
  if (!line.text.empty()) line.text.pop_back();
  return true;
}

std::string_view PastableText(std::string_view clipboard) {
  // Without a line break the search gives npos, and substr then keeps the whole text.
  return clipboard.substr(0, clipboard.find_first_of("\r\n"));
}

std::int32_t RunNumberPrompt(std::string_view prompt,
                             const std::function<void(std::string_view)>& print,
                             const std::function<std::string()>& collectLine) {
  for (;;) {
    print(prompt);
    const std::string line = collectLine();
    if (line.find(',') == std::string::npos) return ConvertInputNumber(line);
    print(TooManyItemsMessage);
    print("\r\n");
  }
}

}  // namespace gfx
