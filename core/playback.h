// The area loop: the AREA= prompt, the row-by-row playback with its frame composition, and
// the box primitive that draws the screen border and the top bar.
#pragma once

#include <cstdint>

#include "platform/gfx/bitmap.h"
#include "platform/console_window.h"

class Viewer;

inline constexpr std::int32_t FirstArea = 1;
inline constexpr std::int32_t LastArea = 16;
inline constexpr std::int32_t LastPlaybackRow = -39;  // row 0 then scrolls out of the screen area
inline constexpr int SubStepsPerRow = 8;
inline constexpr int MapRowTiles = 28;
// A map cell's tile is its low 12 bits; a row's label is its number in this many characters.
inline constexpr std::int32_t TileNumberMask = 0xFFF;
inline constexpr std::int16_t RowLabelWidth = 4;
inline constexpr gfx::Colorref BorderRed = 255;
inline constexpr gfx::Colorref Black = 0;

enum BoxStyle : std::int32_t { BoxLine = 0, BoxOutline = 1, BoxFilled = 2 };
// x1 and y1 both equal to this start from the end point of the previous box.
inline constexpr std::int32_t FromLastPoint = INT32_MIN;

// The end point of the last box drawn, where a box FromLastPoint starts.
struct BoxPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Styles: 0 a line (both end points drawn), 1 an outline, 2 a filled box, covering x1..x2 and
// y1..y2 inclusive. A non-zero target draws into the FrameBuffer, zero onto the window and
// its back buffer.
void DrawBox(Viewer& viewer, std::int32_t x1, std::int32_t y1, bool relative, std::int32_t x2,
             std::int32_t y2, gfx::Colorref colour, std::int32_t style, gfx::Colorref fill,
             std::uint8_t target);

std::int32_t AreaStartRow(std::int32_t area);
// Spawns the objects registered for a row (rows below 0 fire nothing).
void RunTriggerPass(Viewer& viewer, std::int32_t row);
// One frame: new strip and row label at sub-step 0, scroll, objects, border and bar composed
// in the FrameBuffer, which is then handed to the viewer's frame sinks.
void PlayFrame(Viewer& viewer, std::int32_t area, std::int32_t row, int subStep);
// PlayFrame without handing the frame on.
void ComposeFrame(Viewer& viewer, std::int32_t row, int subStep);

inline constexpr std::int32_t SkipRows = 32;  // Page Down

// The playback of one area as steps: each step plays one frame (with the row's trigger pass
// before its first), or, while the controller holds a pause, polls it once. A blocking loop
// and a host that calls it once per animation frame are both built on Step.
class Playback {
 public:
  Playback(Viewer& viewer, std::int32_t area);
  // False, doing nothing, once the rows down to LastPlaybackRow have been played or the
  // area has been left.
  bool Step();
  bool Finished() const { return left_ || (row_ < LastPlaybackRow && !Holding()); }
  bool Left() const { return left_; }
  std::int32_t Row() const { return row_; }
  int SubStep() const { return subStep_; }

  // Plays on without presenting, pacing or capturing until the next frame to play is the
  // first of `row` (or the playback's end): the state is then what a full playback has there.
  void SeekTo(std::int32_t row);

 private:
  bool Holding() const;
  // The row's trigger pass before its first frame, the frame, and the advance to the next.
  void PlayNext();
  void ComposeNext();
  void Advance();
  // After a live reload: the area again from its first row, sought through to the first
  // frame of the row on screen, which a pause presents at once.
  void Replay();
  // Objects stepped with only the frame buffer's top row drawn: the one row that is never
  // scrolled over, so what lands there streams down for good.
  void SeekTopRowOnly(std::int64_t frames);
  void TakeScreenshot();

  Viewer& viewer_;
  std::int32_t area_;
  std::int32_t row_;
  int subStep_ = 0;
  bool left_ = false;
};

// Rows from the area's start row down to LastPlaybackRow, paced and paused by the controller.
void PlayRows(Viewer& viewer, std::int32_t area);
// The same from the first frame of `startRow` on, the rows before it sought through.
// Returns false when the area was left.
bool PlayRowsFrom(Viewer& viewer, std::int32_t area, std::int32_t startRow);
// Prompt, playback, key wait: one turn of the area loop. Returns without playing when the
// answer is outside 1..16.
void PlayAreaOnce(Viewer& viewer, gfx::ConsoleWindow& console);

// What the command line asks of the first turn: an answer to the prompt, and a row to start at.
struct FirstAnswer {
  std::int32_t area = 0;  // 0: none, the prompt is asked
  std::int32_t startRow = NoStartRow;
  static constexpr std::int32_t NoStartRow = INT32_MAX;
};
[[noreturn]] void PlayArea(Viewer& viewer, gfx::ConsoleWindow& console, FirstAnswer first = {});
