// Cell, cursor and scrolling rules of the console text layer.
#include "platform/text_layer.h"

#include <algorithm>

#include "platform/utf8.h"

namespace gfx {
namespace {

// Turns printed text into cells at a cursor and records which lines a painter must redraw. Print
// decodes the text and hands characters to PutCharacter and line feeds to NewLine; both call
// ScrollToCursor, so the cursor line is a visible one after either. A wide character takes two
// cells, its own and a RightHalf, and every edit that splits such a pair blanks the half left
// over.
constexpr TextCell Blank{U' ', 1};
constexpr TextCell RightHalf{0, 0};

}  // namespace

void TextLayer::Reset() {
  // Old cells keep their contents; the length alone says which ones count, so no cell at or past
  // it may be read.
  for (TextLine& line : lines_) line.length = 0;
  column_ = 0;
  line_ = 0;
  changed_.reset();
  allChanged_ = true;
}

void TextLayer::SetVisibleLines(int lines) { visibleLines_ = std::clamp(lines, 1, TextLines); }

void TextLayer::SetPosition(int column, int line) {
  column_ = std::clamp(column, 0, TextColumns);
  line_ = std::clamp(line, 0, TextLines - 1);
  TextLine& target = lines_[line_];
  if (target.length >= column_) return;
  std::fill(target.cells.begin() + target.length, target.cells.begin() + column_, Blank);
  target.length = column_;
  changed_.set(line_);
}

void TextLayer::Print(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Step step = DecodeUtf8(text, at);
    at += step.length;
    const char32_t cp = step.codePoint;
    if (cp == U'\n') {
      NewLine();
      continue;
    }
    if (cp == U'\r') {
      column_ = 0;
      continue;
    }
    if (cp == U'\t') {
      // From column 10 the stop is 16; from 250 it would be 256 and is cut to 254. Without that
      // limit the loop would never end, as PutCharacter leaves the cursor alone at the line's end.
      const int stop = std::min((column_ / TabStop + 1) * TabStop, TextColumns);
      while (column_ < stop) PutCharacter(U' ', 1);
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) continue;
    PutCharacter(cp, CellWidth(cp));
  }
}

void TextLayer::PutCharacter(char32_t codePoint, int width) {
  // SetPosition may put the cursor below the visible lines without scrolling; the scroll waits
  // until a character is put there.
  ScrollToCursor();
  if (column_ + width > TextColumns) return;
  TextLine& line = lines_[line_];
  auto& cells = line.cells;
  const int end = column_ + width;
  // A wide character cut in two by this one leaves a blank in its other half.
  if (column_ < line.length && cells[column_].width == 0) cells[column_ - 1] = Blank;
  if (end < line.length && cells[end].width == 0) cells[end] = Blank;
  if (line.length < column_) {
    std::fill(cells.begin() + line.length, cells.begin() + column_, Blank);
  }
  cells[column_] = TextCell{codePoint, static_cast<std::uint8_t>(width)};
  if (width == 2) cells[column_ + 1] = RightHalf;
  line.length = std::max(line.length, end);
  column_ = end;
  changed_.set(line_);
}

void TextLayer::EraseBack(int cells) {
  const int from = std::max(column_ - std::max(cells, 0), 0);
  TextLine& line = lines_[line_];
  // Taking back half of a wide character blanks its other half too.
  if (from < line.length && line.cells[from].width == 0) line.cells[from - 1] = Blank;
  // With 10 cells in use, erasing 3 at column 10 shortens the line to 7; erasing 2 at column 5
  // blanks cells 3 and 4 and keeps the length.
  if (column_ >= line.length) {
    line.length = std::min(line.length, from);
  } else {
    if (line.cells[column_].width == 0) line.cells[column_] = Blank;
    std::fill(line.cells.begin() + from, line.cells.begin() + column_, Blank);
  }
  column_ = from;
  changed_.set(line_);
}

void TextLayer::NewLine() {
  changed_.set(line_);
  column_ = 0;
  ++line_;
  ScrollToCursor();
}

void TextLayer::ScrollToCursor() {
  if (line_ < visibleLines_) return;
  const int by = line_ - visibleLines_ + 1;
  std::move(lines_.begin() + by, lines_.end(), lines_.begin());
  for (int i = TextLines - by; i < TextLines; ++i) lines_[i].length = 0;
  line_ -= by;
  allChanged_ = true;
}

void TextLayer::TakeChanges() {
  changed_.reset();
  allChanged_ = false;
}

void ApplyClearConsole(int mode, TextLayer& text, Bitmap& backBuffer) {
  if (mode != 2) text.Reset();
  if (mode == 2 || mode == 3) backBuffer.Fill(0);
}

}  // namespace gfx
