// The playback loop and DrawBox.
#include "core/playback.h"

#include <mutex>
#include <string>
#include <utility>

#include "core/live_reload.h"
#include "core/viewer.h"
#include "objects/ground_object_spawn.h"
#include "objects/mover_path.h"
#include "objects/playfield.h"
#include "objects/update_objects.h"
#include "platform/gfx/shapes.h"

namespace {

// Plays an area by counting its map rows down, with SubStepsPerRow frames to a row. An answer to
// the prompt goes through PlayAnswer to a Playback, whose Step polls reloads and keys and then
// plays at most one frame. A frame runs from the row's trigger pass through ComposeFrame to the
// viewer's pipeline. The scroll buffer and the object slots carry over from frame to frame, so
// frames must be composed in order, and jumps go through SeekTo instead of just setting the row.
constexpr std::int16_t RowLabelColumn = 1;
constexpr std::int16_t RowLabelRow = 2;
constexpr std::int32_t TopBarBottom = 8;

// Adding as unsigned makes an overflow wrap, where signed addition would be undefined: INT32_MAX
// plus 1 gives INT32_MIN.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void DrawShape(gfx::Bitmap& target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2, gfx::Colorref colour, std::int32_t style, gfx::Colorref fill) {
  switch (style) {
    case BoxLine:
      gfx::DrawLine(target, x1, y1, x2, y2, colour);
      // DrawLine stops short of its end point, so that pixel is set separately.
      target.SetPixel(x2, y2, colour);
      return;
    case BoxOutline:
      // The rectangle's right and bottom are exclusive while a box includes x2 and y2, hence the
      // added 1.
      gfx::DrawRectangle(target, x1, y1, WrappingAdd(x2, 1), WrappingAdd(y2, 1), colour, std::nullopt);
      return;
    case BoxFilled:
      gfx::DrawRectangle(target, x1, y1, WrappingAdd(x2, 1), WrappingAdd(y2, 1), colour, fill);
      return;
    default:
      return;
  }
}

void DrawNewStrip(Viewer& viewer, std::int32_t row) {
  ViewerSurfaces& s = viewer.surfaces;
  for (int column = 0; column < MapRowTiles; ++column) {
    const std::int32_t tile = MapGridCell(viewer.mapGrid, column, row) & TileNumberMask;
    // Numbers past the last tile have no bitmap: the cell keeps what scrolled into it.
    if (tile >= TileCount) continue;
    s.TileSet[tile].DrawOnto(PlayfieldLeft + 8 * column, PlayfieldTop, -1, -1, 0, s.ScrollBuffer);
  }
  SetGlyphCursor(viewer, RowLabelColumn, RowLabelRow);
  DrawGlyphText(viewer, FormatRight(row, RowLabelWidth));
}

}  // namespace

// Resolves the start point first, since a relative end point is measured from it. Only absolute
// boxes have their corners sorted; lines keep their direction.
void DrawBox(Viewer& viewer, std::int32_t x1, std::int32_t y1, bool relative, std::int32_t x2,
             std::int32_t y2, gfx::Colorref colour, std::int32_t style, gfx::Colorref fill,
             std::uint8_t target) {
  // Both coordinates must hold the marker; one alone is taken as an ordinary coordinate.
  if (x1 == FromLastPoint && y1 == FromLastPoint) {
    x1 = viewer.lastBoxPoint.x;
    y1 = viewer.lastBoxPoint.y;
  }
  if (relative) {
    x2 = WrappingAdd(x2, x1);
    y2 = WrappingAdd(y2, y1);
  } else if (style == BoxOutline || style == BoxFilled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
  }
  if (target != 0) {
    if (gfx::Bitmap* frame = viewer.surfaces.FrameBuffer.Bitmap())
      DrawShape(*frame, x1, y1, x2, y2, colour, style, fill);
  } else if (gfx::WindowCanvas* window = viewer.window) {
    {
      // One lock covers both images, and the inner scope releases it before WindowImageChanged is
      // called.
      std::lock_guard<std::mutex> guard(window->CanvasLock());
      window->SettlePresent();
      DrawShape(window->WindowImage(), x1, y1, x2, y2, colour, style, fill);
      DrawShape(window->BackBuffer(), x1, y1, x2, y2, colour, style, fill);
    }
    window->WindowImageChanged();
  }
  // Stores the end point after sorting, and even if there was nothing to draw on: an absolute box
  // from (10,10) to (4,6) leaves (10,10).
  viewer.lastBoxPoint = {x2, y2};
}

// Higher areas start at lower rows: area 16 starts at 255 and area 1 at 4095.
std::int32_t AreaStartRow(std::int32_t area) { return (LastArea - area) * 256 + 255; }

void RunTriggerPass(Viewer& viewer, std::int32_t row) {
  if (row < 0) return;
  for (int slot = 0; slot < TriggerSlots; ++slot) {
    const std::int32_t v = RowTrigger(viewer.rowTriggers, row, slot);
    // An empty slot does not end the pass, so a row's triggers need not be packed together.
    if (v <= 0) continue;
    // One number holds either kind of trigger. If it has any mover bits, only a mover is spawned;
    // otherwise the ground object's number is the value divided by the scale.
    if ((v & MoverTriggerMask) != 0) {
      SpawnMover(viewer.objectSlots, viewer.moverPathTable,
                 static_cast<std::int16_t>(v & MoverTriggerMask));
    } else {
      SpawnGroundObject(viewer.objectSlots, viewer.kindMap, viewer.groundObjectTable,
                        static_cast<std::int16_t>(v / GroundObjectTriggerScale));
    }
  }
}

void ComposeFrame(Viewer& viewer, std::int32_t row, int subStep) {
  ViewerSurfaces& s = viewer.surfaces;
  if (subStep == 0 && row >= 0) DrawNewStrip(viewer, row);
  s.ScrollBuffer.DrawOnto(0, 1, -1, -1, gfx::RopSrcCopy, s.FrameBuffer);
  // The scrolled background is saved before objects, border and bar are drawn; saved later, they
  // would leave trails in the frames that follow.
  s.FrameBuffer.DrawOnto(0, 0, -1, -1, gfx::RopSrcCopy, s.ScrollBuffer);
  UpdateObjects(viewer.objectSlots, viewer.moverPathTable, s.FrameBuffer, s.SpriteSet());
  // Drawn after the objects, one pixel outside the screen area, so the border lies over sprites
  // that reach across it.
  DrawBox(viewer, PlayfieldLeft - 1, PlayfieldTop + TopMargin - 1, false,
          PlayfieldLeft + ScreenWidth, PlayfieldTop + TopMargin + ScreenHeight, BorderRed,
          BoxOutline, 0, 1);
  DrawBox(viewer, PlayfieldLeft - 1, 0, false, PlayfieldLeft + ScreenWidth, TopBarBottom, Black,
          BoxFilled, Black, 1);
}

void PlayFrame(Viewer& viewer, std::int32_t area, std::int32_t row, int subStep) {
  ComposeFrame(viewer, row, subStep);
  if (const gfx::Bitmap* frame = viewer.surfaces.FrameBuffer.Bitmap())
    viewer.pipeline.Hand(area, row, subStep, *frame);
}

Playback::Playback(Viewer& viewer, std::int32_t area)
    : viewer_(viewer), area_(area), row_(AreaStartRow(area)) {
  // Pending edits are read before the first row's triggers run, so the area starts on settled
  // data.
  if (viewer_.liveReload != nullptr) viewer_.liveReload->ReloadPending();
  viewer_.controller.StartArea();
}

bool Playback::Holding() const { return viewer_.controller.Paused(); }

// Rows count down: after row 100, sub-step 7, comes row 99, sub-step 0.
void Playback::Advance() {
  subStep_ += 1;
  if (subStep_ == SubStepsPerRow) {
    subStep_ = 0;
    row_ -= 1;
  }
}

void Playback::PlayNext() {
  // The triggers run before the row's first frame, so new objects are already updated in it.
  // ComposeNext must keep the same order, or a sought state would differ from a played one.
  if (subStep_ == 0) RunTriggerPass(viewer_, row_);
  PlayFrame(viewer_, area_, row_, subStep_);
  Advance();
}

void Playback::ComposeNext() {
  if (subStep_ == 0) RunTriggerPass(viewer_, row_);
  ComposeFrame(viewer_, row_, subStep_);
  Advance();
}

// Needs a live reload to be present, which Step has checked. With row 99, sub-step 0 next, the
// frame on screen belongs to row 100, so the replay seeks to the start of row 100.
void Playback::Replay() {
  const std::int32_t start = AreaStartRow(area_);
  // The frame last handed on lies one step back, in the row above at a row's first step.
  const std::int32_t onScreen = subStep_ == 0 && row_ < start ? row_ + 1 : row_;
  viewer_.liveReload->RestoreStartState();
  row_ = start;
  subStep_ = 0;
  SeekTo(onScreen);
  // A paused playback plays nothing by itself, so one frame is played here to show the new data.
  if (Holding() && row_ >= LastPlaybackRow) PlayNext();
}

bool Playback::Step() {
  PlaybackController& controller = viewer_.controller;
  if (left_) return false;
  // Polled ahead of the pause handling, so edits show up while the playback is held too.
  if (viewer_.liveReload != nullptr && viewer_.liveReload->Poll()) {
    controller.notice = viewer_.liveReload->Note();
    Replay();
  }
  if (controller.TakeScreenshot()) TakeScreenshot();
  if (controller.TakeLeave()) {
    left_ = true;
    controller.StartArea();
    return false;
  }
  // While held, no new frame would bring the changed overlays to the window; when running, the
  // next frame does.
  if (controller.TakeOverlayChange() && Holding()) viewer_.presentSink->Repaint();
  if (Holding()) {
    if (controller.TakeStep() && row_ >= LastPlaybackRow) {
      PlayNext();  // presented; the pause goes on
      return true;
    }
    controller.PollPause();
    return true;
  }
  // Tested after the pause, so a playback held past the last row goes on answering true until it
  // is resumed.
  if (row_ < LastPlaybackRow) return false;
  // A skip at row 100 seeks to row 68, and the PlayNext below then shows that row's first frame.
  if (controller.TakeSkip()) SeekTo(row_ - SkipRows);
  PlayNext();
  controller.EndFrame();
  return true;
}

void PlayRows(Viewer& viewer, std::int32_t area) {
  Playback playback(viewer, area);
  while (playback.Step()) {
  }
}

bool PlayRowsFrom(Viewer& viewer, std::int32_t area, std::int32_t startRow) {
  Playback playback(viewer, area);
  playback.SeekTo(startRow);
  while (playback.Step()) {
  }
  return !playback.Left();
}

namespace {

// Under the frame, on the text layer: the end of an area's note.
constexpr int EndNoteLine = BufferHeight / 16 + 1;

void PlayAnswer(Viewer& viewer, gfx::ConsoleWindow& console, std::int32_t area,
                std::int32_t startRow) {
  console.ClearConsole(3);
  // A finished area keeps its last picture until a key is pressed, while one that was left returns
  // to the prompt at once.
  if (PlayRowsFrom(viewer, area, startRow)) {
    if (viewer.controller.overlays.status) {
      console.SetTextPosition(0, EndNoteLine);
      console.PrintText("press a key");
    }
    console.WaitKey();
  } else {
    viewer.controller.ForgetLeaveKey();
  }
}

}  // namespace

void PlayAreaOnce(Viewer& viewer, gfx::ConsoleWindow& console) {
  console.ClearConsole(3);
  if (viewer.controller.overlays.status && viewer.controller.lastAnswerRefused) {
    // Under the prompt, which stays where it always is.
    console.SetTextPosition(0, 1);
    console.PrintText("1–16");
    console.SetTextPosition(0, 0);
  }
  const std::int32_t area = console.InputNumber("AREA=");
  // Recorded before the return, because the next turn decides by it whether to show the range
  // under the prompt.
  viewer.controller.lastAnswerRefused = area < FirstArea || area > LastArea;
  if (area < FirstArea || area > LastArea) return;
  PlayAnswer(viewer, console, area, AreaStartRow(area));
}

void PlayArea(Viewer& viewer, gfx::ConsoleWindow& console, FirstAnswer first) {
  // Unlike a typed answer, this one is not range-checked here: the caller must pass an area from 1
  // to 16, or 0 to go straight to the prompt.
  if (first.area != 0) {
    // As if typed: the prompt with the answer on its line.
    console.ClearConsole(3);
    console.PrintText("AREA=" + std::to_string(first.area) + "\r\n");
    PlayAnswer(viewer, console, first.area,
               first.startRow == FirstAnswer::NoStartRow ? AreaStartRow(first.area)
                                                         : first.startRow);
  }
  for (;;) PlayAreaOnce(viewer, console);
}
