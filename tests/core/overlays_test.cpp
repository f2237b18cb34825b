// The overlays reach the window only: the frames the sinks get are the same with all of them
// on, while the window shows the grid and the boxes; and the prompt's feedback lines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/playback.h"
#include "core/viewer.h"
#include "objects/playfield.h"
#include "tests/support/same_pixels.h"
#include "tests/core/fake_clock.h"
#include "tests/core/fake_console.h"

namespace {

class CopySink final : public FrameSink {
 public:
  void OnFrame(const FrameInfo&, const gfx::Bitmap& frame) override { frames.push_back(frame); }
  std::vector<gfx::Bitmap> frames;
};

struct WindowedViewer {
  explicit WindowedViewer(bool overlays) {
    ViewerSurfaces& s = viewer.surfaces;
    s.FrameBuffer.BindToWindow(&console);
    s.FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
    s.ScrollBuffer.BindToWindow(&console);
    s.ScrollBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
    auto tile = std::make_unique<gfx::Bitmap>(8, 8);
    tile->Fill(0x00A0B0);
    s.TileSet[5].SetImage(std::move(tile));
    for (int column = 0; column < MapRowTiles; ++column)
      for (int row = 0; row < 256; ++row) viewer.mapGrid.At(column, row) = 5;
    ObjectSlot& object = viewer.objectSlots[3];
    object.kind = 21;
    object.recordNo = 1;
    object.x = 100;
    object.y = 100;
    viewer.controller.overlays = {overlays, overlays, overlays, overlays};
    sink = static_cast<CopySink*>(&viewer.pipeline.Add(std::make_unique<CopySink>()));
  }
  FakeConsole console;
  Viewer viewer{"", ViewerServices{&console, nullptr, nullptr, true}};
  CopySink* sink = nullptr;
};

}  // namespace

TEST(Overlays, LeaveTheFramesUnchangedAndShowOnTheWindow) {
  WindowedViewer plain(false), overlaid(true);
  Playback plainPlayback(plain.viewer, LastArea), overlaidPlayback(overlaid.viewer, LastArea);
  for (int frame = 0; frame < 40; ++frame) {
    ASSERT_TRUE(plainPlayback.Step());
    ASSERT_TRUE(overlaidPlayback.Step());
  }
  ASSERT_EQ(plain.sink->frames.size(), overlaid.sink->frames.size());
  for (std::size_t k = 0; k < plain.sink->frames.size(); ++k)
    ASSERT_TRUE(SamePixels(plain.sink->frames[k], overlaid.sink->frames[k])) << "frame " << k;
  EXPECT_TRUE(SamePixels(*plain.viewer.surfaces.FrameBuffer.Bitmap(),
                         *overlaid.viewer.surfaces.FrameBuffer.Bitmap()));
  EXPECT_EQ(plain.console.presents, overlaid.console.presents);

  // Without overlays the window shows the frame as it is; with them, not.
  const gfx::Bitmap& plainWindow = plain.console.canvas.windowImage;
  const gfx::Bitmap& overlaidWindow = overlaid.console.canvas.windowImage;
  const gfx::Bitmap& frame = *plain.viewer.surfaces.FrameBuffer.Bitmap();
  int differing = 0;
  for (int y = 0; y < BufferHeight; ++y)
    for (int x = 0; x < BufferWidth; ++x) {
      EXPECT_EQ(plainWindow.PixelAt(x, y), frame.PixelAt(x, y));
      differing += overlaidWindow.PixelAt(x, y) != frame.PixelAt(x, y);
    }
  EXPECT_GT(differing, 1000);
  // A grid line on a column border, where the map has come down to, above the help card.
  const int gridX = PlayfieldLeft + 8 * 27, y = PlayfieldTop + TopMargin + 4;
  EXPECT_EQ(overlaidWindow.PixelAt(gridX, y), gfx::Rgb(72, 72, 72));
  EXPECT_EQ(plainWindow.PixelAt(gridX, y), 0x00A0B0u);
  // The last frame is a row's sub-step 7: its tiles, entered at line 17 and moved 7 lines
  // since, have their top edges on multiples of 8, the screen's top line among them.
  const int inside = PlayfieldLeft + 4, screenTop = PlayfieldTop + TopMargin;
  EXPECT_EQ(overlaidWindow.PixelAt(inside, screenTop), gfx::Rgb(72, 72, 72));
  EXPECT_EQ(overlaidWindow.PixelAt(inside, screenTop + 1), 0x00A0B0u);
  EXPECT_EQ(overlaidWindow.PixelAt(inside, screenTop - 1), frame.PixelAt(inside, screenTop - 1));
}

TEST(Overlays, StatusLineAddsTheAnswerRangeUnderThePromptAndTheEndNote) {
  WindowedViewer run(false);
  run.console.answers = {17, 0};
  PlayAreaOnce(run.viewer, run.console);
  PlayAreaOnce(run.viewer, run.console);
  EXPECT_EQ(run.console.text, "AREA=AREA=") << "without the status line, as before";

  run.viewer.controller.overlays.status = true;
  run.console.text.clear();
  run.console.answers = {0, 16};
  PlayAreaOnce(run.viewer, run.console);
  PlayAreaOnce(run.viewer, run.console);
  // The 0 answered before still counts for the first prompt after the status line came on.
  EXPECT_EQ(run.console.text, "@0,1" "1–16" "@0,0AREA=@0,1" "1–16" "@0,0AREA=@0,24press a key");
}

TEST(OverlaysWhilePaused, APauseAndAKeyShowThePausedFrameAgainOnlyWithAnOverlayOn) {
  for (bool status : {false, true}) {
    FakeClock clock;
    // Down at the end of the first frame; the playback then stays paused.
    TimedEscape escape(clock, {{0, 5}});
    FakeConsole console;
    Viewer viewer("", ViewerServices{&console, &clock, &escape, false});
    viewer.surfaces.FrameBuffer.BindToWindow(&console);
    viewer.surfaces.FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
    viewer.surfaces.ScrollBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    viewer.controller.overlays.status = status;
    Playback playback(viewer, LastArea);
    ASSERT_TRUE(playback.Step());
    ASSERT_TRUE(viewer.controller.Paused());
    for (int poll = 0; poll < 10; ++poll) ASSERT_TRUE(playback.Step());
    EXPECT_EQ(console.presents, status ? 2 : 1) << "status " << status;
    EXPECT_EQ(viewer.pipeline.FramesHanded(), 1u) << "a repaint hands nothing on";
  }
}
