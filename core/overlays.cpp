// The overlays, drawn with the viewer's bitmap font and the shape primitives.
#include "core/overlays.h"

#include <algorithm>

#include "core/viewer.h"
#include "objects/playfield.h"
#include "platform/gfx/shapes.h"

namespace {

// The status panel lies right of the playfield's border, where the frame has nothing.
constexpr int PanelLeft = PlayfieldLeft + ScreenWidth + 16;
constexpr int PanelTop = PlayfieldTop + TopMargin;
constexpr int ScreenTop = PlayfieldTop + TopMargin;
// A new row's strip enters the frame one line below the strip line, the scroll having moved it.
constexpr int StripEntry = PlayfieldTop + 1;

const gfx::Colorref GridColour = gfx::Rgb(72, 72, 72);
const gfx::Colorref BoxColour = gfx::Rgb(0, 255, 0);
const gfx::Colorref PathColour = gfx::Rgb(255, 255, 0);
const gfx::Colorref CardColour = gfx::Rgb(0, 0, 96);

// Keys take the first 8 cells and descriptions start in the ninth. The longest lines are 25 cells,
// which HelpCells must exceed; the card's height follows the number of lines by itself.
constexpr const char* HelpLines[] = {
    "KEYS",
    "ESC     PAUSE / RESUME",
    ". RIGHT ONE FRAME, PAUSED",
    "] [     SPEED UP / DOWN",
    "TAB     UNLIMITED, HELD",
    "PG DN   SKIP 32 ROWS",
    "BS Q    LEAVE THE AREA",
    "I G O   STATUS GRID BOXES",
    "F12     SCREENSHOT",
    "F11     FULLSCREEN",
    "CTRL+-= SCALE",
    "F1      THIS CARD",
};
// Wide enough for the longest line, narrow enough to stay inside the playfield.
constexpr int HelpCells = 26;

}  // namespace

// Counts slots still waiting out a delay as well, which DrawObjects skips, so the panel can show
// more objects than there are boxes.
int LiveObjects(const Viewer& viewer) {
  return static_cast<int>(std::count_if(viewer.objectSlots.begin(), viewer.objectSlots.end(),
                                        [](const ObjectSlot& slot) { return SlotInUse(slot); }));
}

bool ViewerOverlay::Active() const {
  const OverlaySettings& o = viewer_.controller.overlays;
  return o.status || o.grid || o.objects || o.help;
}

// Later overlays cover earlier ones, so the filled help card comes last and stays readable over
// the grid and the boxes.
void ViewerOverlay::Draw(gfx::Bitmap& picture, const FrameInfo& info) {
  const OverlaySettings& o = viewer_.controller.overlays;
  if (o.grid) DrawGrid(picture, info);
  if (o.objects) DrawObjects(picture);
  if (o.status) DrawStatus(picture, info);
  if (o.help) DrawHelp(picture);
}

void ViewerOverlay::DrawText(gfx::Bitmap& picture, int x, int y, const std::string& text) {
  for (const char ch : text) {
    // Glyph 0 is the space, so 'A' (65) picks glyph 33. Codes below 32 wrap to the end of the set,
    // 10 giving 234, and the index stays within 0 to 255.
    const unsigned glyph = (static_cast<unsigned char>(ch) - 32u) & 0xFFu;
    viewer_.surfaces.GlyphSet[glyph].DrawOntoBitmap(x, y, -1, -1, gfx::RopSrcCopy, &picture);
    x += GlyphCellSize;
  }
}

void ViewerOverlay::DrawStatus(gfx::Bitmap& picture, const FrameInfo& info) {
  const PlaybackController& c = viewer_.controller;
  const std::string lines[] = {
      "AREA " + std::to_string(info.area),
      "ROW " + std::to_string(info.row) + "." + std::to_string(info.subStep),
      "FRAME " + std::to_string(info.frameNumber),
      "SPEED " + c.SpeedText(),
      "OBJECTS " + std::to_string(LiveObjects(viewer_)),
      c.Paused() ? "PAUSED" : "",
      c.notice,
  };
  int y = PanelTop;
  for (const std::string& line : lines) {
    DrawText(picture, PanelLeft, y, line);
    // An empty line still takes its height, so the notice stays in place whether or not PAUSED is
    // shown above it.
    y += GlyphCellSize + 2;
  }
}

void ViewerOverlay::DrawGrid(gfx::Bitmap& picture, const FrameInfo& info) {
  const int right = PlayfieldLeft + ScreenWidth;
  const int bottom = ScreenTop + ScreenHeight;
  // The end is inclusive so that the right edge of the last column gets its line too.
  for (int x = PlayfieldLeft; x <= right; x += 8) gfx::DrawLine(picture, x, ScreenTop, x, bottom, GridColour);
  // Tile rows move down one line per sub-step from where their strip entered.
  const int phase = (StripEntry + info.subStep - ScreenTop) % 8;
  // The remainder of a negative number is negative in C++, so 8 is added to bring the phase into 0
  // to 7: a phase of -7 starts the lines at offset 1, and the next sub-step's -6 at offset 2.
  for (int y = ScreenTop + (phase + 8) % 8; y < bottom; y += 8)
    gfx::DrawLine(picture, PlayfieldLeft, y, right, y, GridColour);
}

void ViewerOverlay::DrawObjects(gfx::Bitmap& picture) {
  for (int i = 0; i < ObjectSlotCount; ++i) {
    const ObjectSlot& slot = viewer_.objectSlots[i];
    // An object whose delay is still running gets neither box nor path.
    if (!SlotInUse(slot) || slot.delay > 0) continue;
    const int left = static_cast<int>(slot.x) + PlayfieldLeft;
    const int top = static_cast<int>(slot.y) + PlayfieldTop;
    // The fallback size, kept when the kind lies outside the sprite numbers or its image has no
    // width.
    int width = 16, height = 16;
    if (slot.kind >= 0 && slot.kind < SpriteNumbers) {
      const PixelSurface& image = viewer_.surfaces.SpriteImages[ObjectVariant][slot.kind];
      if (image.Width() > 0) {
        width = image.Width();
        height = image.Height();
      }
    }
    // The right and bottom edges are exclusive, so the outline lies one pixel outside the image:
    // with left 100 and width 16 it runs along columns 99 and 116, around pixels 100 to 115.
    gfx::DrawRectangle(picture, left - 1, top - 1, left + width + 1, top + height + 1, BoxColour,
                       std::nullopt);
    DrawText(picture, left, top - 1 - GlyphCellSize,
             std::to_string(i) + ":" + std::to_string(slot.kind));
    if (!slot.fromMoverTable) continue;
    // The legs still to go, against the map as it stands now.
    if (!(slot.recordNo >= 1 && slot.recordNo < MoverPathRecords + 1)) continue;
    // Records count from 1, and the test above keeps m within the table's rows.
    const int m = static_cast<int>(slot.recordNo);
    // The path is drawn from the middle of the box, in doubles so that fractions add up across
    // legs and are cut off only for drawing.
    double x = slot.x + width / 2.0 + PlayfieldLeft;
    double y = slot.y + height / 2.0 + PlayfieldTop;
    // The current leg is partly done, so its end is the remaining count times the step: a counter
    // of 10 with a stepX of 0.5 ends 5 pixels to the right.
    double nextX = x + slot.counter * slot.stepX, nextY = y + slot.counter * slot.stepY;
    gfx::DrawLine(picture, static_cast<int>(x), static_cast<int>(y), static_cast<int>(nextX),
                  static_cast<int>(nextY), PathColour);
    // Later legs have not begun, so their whole displacement comes from the table, each starting
    // where the previous one ended. The MoverLegs bound keeps the index inside the table whatever
    // lastLeg holds.
    for (int leg = slot.leg + 1; leg <= slot.lastLeg && leg < MoverLegs; ++leg) {
      x = nextX;
      y = nextY;
      nextX += viewer_.moverPathTable.legDx[m][leg];
      nextY += viewer_.moverPathTable.legDy[m][leg];
      gfx::DrawLine(picture, static_cast<int>(x), static_cast<int>(y), static_cast<int>(nextX),
                    static_cast<int>(nextY), PathColour);
    }
  }
}

void ViewerOverlay::DrawHelp(gfx::Bitmap& picture) {
  constexpr int Lines = static_cast<int>(std::size(HelpLines));
  const int left = PlayfieldLeft + 4, top = ScreenTop + 8;
  // The extra line of height leaves room around the text: 12 lines make a card 130 pixels high,
  // with the last line starting 116 pixels down.
  gfx::DrawRectangle(picture, left, top, left + HelpCells * GlyphCellSize + 8,
                     top + (Lines + 1) * 10, BoxColour, CardColour);
  for (int i = 0; i < Lines; ++i) DrawText(picture, left + 4, top + 6 + i * 10, HelpLines[i]);
}
