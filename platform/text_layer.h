// The console's text layer: 101 lines of 254 cells with a cursor, shared by every window
// backend. It keeps the cells and the lines to redraw; drawing them is the backend's job.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "platform/console_window.h"

namespace gfx {

constexpr int TextLineHeight = 16;  // pixels per text line
constexpr int TextCellWidth = 8;    // pixels per half-width cell
constexpr int TabStop = 8;

struct TextCell {
  char32_t codePoint = U' ';
  // 1 for a half-width character, 2 for the left half of a wide one, 0 for its right half.
  std::uint8_t width = 1;
};

struct TextLine {
  std::array<TextCell, TextColumns> cells{};
  int length = 0;  // cells in use; the rest of the line shows what lies beneath
};

class TextLayer {
 public:
  TextLayer() { Reset(); }

  // Empty lines, cursor at (0, 0), every line to be redrawn.
  void Reset();

  // How many lines the window shows; the cursor line is kept above that by scrolling.
  void SetVisibleLines(int lines);
  int VisibleLines() const { return visibleLines_; }

  // Negative columns count as 0, columns past the last cell as 254; the line is
  // clamped to 0..100. A shorter line is padded with blanks up to the column.
  void SetPosition(int column, int line);

  // UTF-8 text at the cursor: each character replaces the cells it lands on. TAB fills
  // blanks to the next multiple of 8, LF (alone or after CR) starts the next line, CR alone
  // returns to column 0, other control characters are ignored. A character that does not fit
  // in the rest of the line is dropped.
  void Print(std::string_view text);

  // Takes back `cells` cells before the cursor (an input echo): trailing cells are removed,
  // cells in the middle of the line become blanks.
  void EraseBack(int cells);

  int CursorColumn() const { return column_; }
  int CursorLine() const { return line_; }
  const TextLine& Line(int line) const { return lines_[line]; }

  // Lines changed since the last TakeChanges; a scroll or a reset changes them all.
  bool IsLineChanged(int line) const { return changed_[line]; }
  bool AllChanged() const { return allChanged_; }
  bool AnyChanged() const { return allChanged_ || changed_.any(); }
  void TakeChanges();
  void MarkLineChanged(int line) { changed_.set(line); }

 private:
  void PutCharacter(char32_t codePoint, int width);
  void NewLine();
  void ScrollToCursor();

  std::array<TextLine, TextLines> lines_{};
  std::bitset<TextLines> changed_;
  bool allChanged_ = true;
  int visibleLines_ = TextLines;
  int column_ = 0;
  int line_ = 0;
};

// ClearConsole's effect on the text and the back buffer: modes 1 and 3 (and 0 or any other
// mode, which count as 1) empty the text, modes 2 and 3 blank the back buffer.
void ApplyClearConsole(int mode, TextLayer& text, Bitmap& backBuffer);

}  // namespace gfx
