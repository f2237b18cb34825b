// Fuzzes the headless prompt line: typing, Backspace and pasting into the line input, the
// text layer's cursor and scrolling, the number conversion and the comma rule, and the text
// painter drawing it all, caret included, onto a window image of any small size.
//
// The input is a script. Its first two bytes size the window image (0..255 x 0..255 pixels:
// every line of 254 cells is wider, and the painting stays quick); then each step is one
// operation byte followed by a length byte and that many bytes of argument.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console_window.h"
#include "platform/line_input.h"
#include "platform/text_layer.h"
#include "platform/text_painter.h"

namespace {

struct Script {
  const std::uint8_t* at;
  const std::uint8_t* end;

  bool Done() const { return at >= end; }
  std::uint8_t Byte() { return at < end ? *at++ : 0; }
  std::string_view Bytes() {
    const std::size_t length = std::min<std::size_t>(Byte(), end - at);
    const std::string_view bytes(reinterpret_cast<const char*>(at), length);
    at += length;
    return bytes;
  }
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script{data, data + size};
  const int width = script.Byte(), height = script.Byte();
  gfx::Bitmap backBuffer(width + 16, height + 16);
  backBuffer.Fill(gfx::Rgb(40, 40, 40));
  gfx::Bitmap image(width, height);
  gfx::TextLayer text;
  text.SetVisibleLines(std::max(height / gfx::TextLineHeight, 1));
  gfx::TextPainter painter;  // no font: cells are drawn as boxes
  gfx::LineInput line;
  gfx::ClearLineInput(line);

  while (!script.Done()) {
    const std::uint8_t operation = script.Byte();
    const std::string_view argument = script.Bytes();
    switch (operation % 7) {
      case 0:
        gfx::TypeIntoLine(line, text, argument);
        break;
      case 1:
        for (std::size_t i = 0; i <= argument.size(); ++i) gfx::EraseLastCharacter(line, text);
        break;
      case 2:
        gfx::TypeIntoLine(line, text, gfx::PastableText(argument));
        break;
      case 3: {  // Enter
        const std::string entered = line.text;
        const std::int32_t value = gfx::RunNumberPrompt(
            "AREA=", [&](std::string_view printed) { text.Print(printed); },
            [&, asked = false]() mutable {
              // The entered line first; an empty one when the comma rule asks again.
              const std::string answer = asked ? std::string() : entered;
              asked = true;
              return answer;
            });
        if (entered.find(',') == std::string::npos) Check(value == gfx::ConvertInputNumber(entered));
        text.Print("\r\n");
        gfx::ClearLineInput(line);
        break;
      }
      case 4:
        text.Print(argument);
        break;
      case 5:
        text.SetPosition(argument.empty() ? 0 : static_cast<std::int8_t>(argument[0]) * 4,
                         argument.size() < 2 ? 0 : static_cast<std::int8_t>(argument[1]));
        break;
      case 6:
        text.SetVisibleLines(argument.empty() ? 0 : static_cast<std::int8_t>(argument[0]));
        break;
    }
    Check(line.echoCells.size() <= gfx::MaxInputCharacters);
    Check(text.CursorColumn() >= 0 && text.CursorColumn() <= gfx::TextColumns);
    Check(text.CursorLine() >= 0 && text.CursorLine() < gfx::TextLines);
    painter.Paint(image, backBuffer, text, operation & 0x80, operation & 0x40);
  }
  gfx::ConvertInputNumber(line.text);
  return 0;
}
