// The playback loop and DrawBox.
#include "core/playback.h"

#include <mutex>
#include <utility>

#include "core/frame_capture.h"
#include "core/frame_pacing.h"
#include "core/glyph_text.h"
#include "core/recording_sink.h"
#include "core/viewer_surfaces.h"
#include "data/map_grid.h"
#include "data/row_triggers.h"
#include "objects/ground_object_spawn.h"
#include "objects/mover_path.h"
#include "objects/playfield.h"
#include "objects/update_objects.h"
#include "platform/shapes.h"

namespace {

constexpr std::int32_t TileNumberMask = 0xFFF;
constexpr std::int16_t RowLabelColumn = 1;
constexpr std::int16_t RowLabelRow = 2;
constexpr std::int16_t RowLabelWidth = 4;
constexpr std::int32_t TopBarBottom = 8;

std::int32_t lastX = 0, lastY = 0;
int cadencePhase = 0;

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void DrawShape(gfx::Bitmap& target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2, gfx::Colorref colour, std::int32_t style, gfx::Colorref fill) {
  switch (style) {
    case BoxLine:
      gfx::DrawLine(target, x1, y1, x2, y2, colour);
      target.SetPixel(x2, y2, colour);
      return;
    case BoxOutline:
      gfx::DrawRectangle(target, x1, y1, WrappingAdd(x2, 1), WrappingAdd(y2, 1), colour, std::nullopt);
      return;
    case BoxFilled:
      gfx::DrawRectangle(target, x1, y1, WrappingAdd(x2, 1), WrappingAdd(y2, 1), colour, fill);
      return;
    default:
      return;
  }
}

void DrawNewStrip(std::int32_t row) {
  for (int column = 0; column < MapRowTiles; ++column) {
    const std::int32_t tile = MapGridCell(column, row) & TileNumberMask;
    // Numbers past the last tile have no bitmap: the cell keeps what scrolled into it.
    if (tile >= TileCount) continue;
    TileSet[tile].DrawOnto(PlayfieldLeft + 8 * column, PlayfieldTop, -1, -1, 0, ScrollBuffer);
  }
  SetGlyphCursor(RowLabelColumn, RowLabelRow);
  DrawGlyphText(FormatRight(row, RowLabelWidth));
}

}  // namespace

void DrawBox(std::int32_t x1, std::int32_t y1, bool relative, std::int32_t x2, std::int32_t y2,
             gfx::Colorref colour, std::int32_t style, gfx::Colorref fill, std::uint8_t target) {
  if (x1 == FromLastPoint && y1 == FromLastPoint) {
    x1 = lastX;
    y1 = lastY;
  }
  if (relative) {
    x2 = WrappingAdd(x2, x1);
    y2 = WrappingAdd(y2, y1);
  } else if (style == BoxOutline || style == BoxFilled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
  }
  if (target != 0) {
    if (FrameBuffer.Bitmap() != nullptr)
      DrawShape(*FrameBuffer.Bitmap(), x1, y1, x2, y2, colour, style, fill);
  } else if (gfx::WindowCanvas* window = SurfaceWindow()) {
    {
      std::lock_guard<std::mutex> guard(window->CanvasLock());
      DrawShape(window->WindowImage(), x1, y1, x2, y2, colour, style, fill);
      DrawShape(window->BackBuffer(), x1, y1, x2, y2, colour, style, fill);
    }
    window->WindowImageChanged();
  }
  lastX = x2;
  lastY = y2;
}

std::int32_t AreaStartRow(std::int32_t area) { return (LastArea - area) * 256 + 255; }

void RunTriggerPass(std::int32_t row) {
  if (row < 0) return;
  for (int slot = 0; slot < TriggerSlots; ++slot) {
    const std::int32_t v = RowTrigger(row, slot);
    if (v <= 0) continue;
    if ((v & MoverTriggerMask) != 0) {
      SpawnMover(static_cast<std::int16_t>(v & MoverTriggerMask));
    } else {
      SpawnGroundObject(static_cast<std::int16_t>(v / GroundObjectTriggerScale));
    }
  }
}

void PlayFrame(std::int32_t row, int subStep) {
  if (subStep == 0 && row >= 0) DrawNewStrip(row);
  ScrollBuffer.DrawOnto(0, 1, -1, -1, SRCCOPY, FrameBuffer);
  FrameBuffer.DrawOnto(0, 0, -1, -1, SRCCOPY, ScrollBuffer);
  UpdateObjects(FrameBuffer, SpriteTables{SpriteImages, SpriteMasks});
  DrawBox(PlayfieldLeft - 1, PlayfieldTop + TopMargin - 1, false, PlayfieldLeft + ScreenWidth,
          PlayfieldTop + TopMargin + ScreenHeight, BorderRed, BoxOutline, 0, 1);
  DrawBox(PlayfieldLeft - 1, 0, false, PlayfieldLeft + ScreenWidth, TopBarBottom, Black, BoxFilled,
          Black, 1);
  FrameBuffer.Put(0, 0, SRCCOPY);
  if (FrameBuffer.Bitmap() != nullptr) {
    CaptureFrame(*FrameBuffer.Bitmap());
    RecordFrame(PresentedFrames() - 1, *FrameBuffer.Bitmap());
  }
  CheckPause();
  cadencePhase += 1;
  if (cadencePhase == 3) cadencePhase = 0;
  FrameWait(cadencePhase == 0 ? ShortFrameMs : FrameMs);
}

void PlayRows(std::int32_t area) {
  cadencePhase = 0;
  for (std::int32_t row = AreaStartRow(area); row >= LastPlaybackRow; --row) {
    RunTriggerPass(row);
    for (int subStep = 0; subStep < SubStepsPerRow; ++subStep) PlayFrame(row, subStep);
  }
}

void PlayAreaOnce(gfx::ConsoleWindow& console) {
  console.ClearConsole(3);
  const std::int32_t area = console.InputNumber("AREA=");
  if (area < FirstArea || area > LastArea) return;
  console.ClearConsole(3);
  PlayRows(area);
  console.WaitKey();
}

void PlayArea(gfx::ConsoleWindow& console) {
  for (;;) PlayAreaOnce(console);
}

void ResetPlayback() {
  lastX = 0;
  lastY = 0;
  cadencePhase = 0;
}
