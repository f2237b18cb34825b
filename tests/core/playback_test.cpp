// The area loop end to end on a scripted console: prompts, frame counts, the border and bar,
// the strip and its label, and buffers carried from one area to the next.
#include "core/playback.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/viewer.h"
#include "objects/playfield.h"
#include "tests/core/fake_clock.h"
#include "tests/core/fake_console.h"

namespace {

constexpr gfx::Colorref TileColour = 0x00A0B0;

// Notes what each frame handed on says of itself, and how many presents the window had seen.
class RecordingSink final : public FrameSink {
 public:
  RecordingSink(const FakeConsole& console, std::vector<int>& order, int id)
      : console_(console), order_(order), id_(id) {}
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override {
    infos.push_back(info);
    presentsSeen.push_back(console_.presents);
    if (order_.size() < 4) order_.push_back(id_);
    corner = frame.PixelAt(55, 47);
  }
  std::vector<FrameInfo> infos;
  std::vector<int> presentsSeen;
  gfx::Colorref corner = 0;

 private:
  const FakeConsole& console_;
  std::vector<int>& order_;
  int id_;
};

class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameBuffer.BindToWindow(&console);
    FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
    ScrollBuffer.BindToWindow(&console);
    ScrollBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
    auto tile = std::make_unique<gfx::Bitmap>(8, 8);
    tile->Fill(TileColour);
    TileSet[5].SetImage(std::move(tile));
  }
  gfx::Colorref Frame(int x, int y) { return FrameBuffer.Bitmap()->PixelAt(x, y); }
  gfx::Colorref Scroll(int x, int y) { return ScrollBuffer.Bitmap()->PixelAt(x, y); }
  void PlayFrame(std::int32_t row, int subStep) { ::PlayFrame(*viewer, 0, row, subStep); }
  void PlayAreaOnce() { ::PlayAreaOnce(*viewer, console); }
  std::int32_t& Cell(int column, int row) { return viewer->mapGrid.At(column, row); }

  FakeConsole console;
  std::unique_ptr<Viewer> viewer =
      std::make_unique<Viewer>("", ViewerServices{&console, nullptr, nullptr, true});
  Surface& FrameBuffer = viewer->surfaces.FrameBuffer;
  Surface& ScrollBuffer = viewer->surfaces.ScrollBuffer;
  PixelSurface (&TileSet)[TileCount] = viewer->surfaces.TileSet;
  PixelSurface (&GlyphSet)[GlyphCount] = viewer->surfaces.GlyphSet;
};

}  // namespace

TEST_F(PlaybackTest, AnswersOutsideTheAreasAskAgainWithoutPlaying) {
  for (std::int32_t answer : {0, 17, -1}) {
    console.answers = {answer};
    PlayAreaOnce();
  }
  EXPECT_EQ(console.prompts, 3);
  EXPECT_EQ(console.presents, 0);
  EXPECT_EQ(console.keyWaits, 0);
  EXPECT_EQ(console.clears, 3);
}

TEST_F(PlaybackTest, AreaSixteenPresents2360FramesThenWaitsForAKey) {
  console.answers = {16};
  PlayAreaOnce();
  EXPECT_EQ(console.presents, 2360);
  EXPECT_EQ(viewer->pipeline.FramesHanded(), 2360u);
  EXPECT_EQ(console.keyWaits, 1);
  EXPECT_EQ(console.clears, 2);
  EXPECT_NE(console.text.find("AREA="), std::string::npos);
}

TEST_F(PlaybackTest, AreaOnePresents33080Frames) {
  console.answers = {1};
  PlayAreaOnce();
  EXPECT_EQ(console.presents, 33080);
}

TEST_F(PlaybackTest, EveryFrameHasTheRedBorderAndTheBlackBar) {
  PlayFrame(-1, 3);
  for (int y = 47; y <= 336; ++y) {
    ASSERT_EQ(Frame(55, y), BorderRed) << y;
    ASSERT_EQ(Frame(280, y), BorderRed) << y;
  }
  for (int x = 55; x <= 280; ++x) {
    ASSERT_EQ(Frame(x, 47), BorderRed) << x;
    ASSERT_EQ(Frame(x, 336), BorderRed) << x;
    for (int y = 0; y <= 8; ++y) ASSERT_EQ(Frame(x, y), Black) << x << "," << y;
  }
  EXPECT_EQ(Frame(56, 48), 0u);  // inside the border: the map
  EXPECT_EQ(Frame(54, 47), 0u);
  EXPECT_EQ(Frame(281, 336), 0u);
  // The presented frame is on the window and its back buffer.
  EXPECT_EQ(console.canvas.windowImage.PixelAt(55, 100), BorderRed);
  EXPECT_EQ(console.canvas.backBuffer.PixelAt(280, 200), BorderRed);
}

TEST_F(PlaybackTest, FrameBufferLineZeroPassesIntoTheScrollBuffer) {
  FrameBuffer.Bitmap()->SetPixel(10, 0, 0x00FF00);
  PlayFrame(-3, 2);
  EXPECT_EQ(Scroll(10, 0), 0x00FF00u);
  EXPECT_EQ(Frame(10, 0), 0x00FF00u);
}

TEST_F(PlaybackTest, StripEntersAtSixteenAndReachesTheScreenInItsThirtySecondFrame) {
  for (int column = 0; column < MapRowTiles; ++column) Cell(column, 7) = 5 | (3 << 12);
  PlayFrame(7, 0);
  for (int frame = 1; frame < 32; ++frame) PlayFrame(-1, frame % 8);
  // After n frames the strip's top line is at y 16 + n; the label (row 7) moved with it.
  EXPECT_EQ(Frame(56, 48), TileColour);
  EXPECT_EQ(Frame(56 + 8 * 27 + 7, 55), TileColour);
  EXPECT_EQ(Frame(56, 47), BorderRed);
  EXPECT_EQ(Frame(60, 56), 0u);
  EXPECT_EQ(Scroll(56, 48), TileColour);
  EXPECT_EQ(Scroll(56, 47), 0u);  // the border never reaches the scroll buffer
}

TEST_F(PlaybackTest, RowLabelIsDrawnOnlyAtSubStepZeroOfMapRows) {
  for (int i = 0; i < GlyphCount; ++i) {
    auto glyph = std::make_unique<gfx::Bitmap>(8, 8);
    glyph->Fill(static_cast<gfx::Colorref>(0x100 + i));
    GlyphSet[i].SetImage(std::move(glyph));
  }
  PlayFrame(7, 0);
  // "   7" at cell (1, 2), moved down one pixel by the frame's scroll.
  EXPECT_EQ(Scroll(8, 17), 0x100u);        // blank: glyph 0
  EXPECT_EQ(Scroll(32, 17), 0x100u + 23);  // "7": glyph 23
  const gfx::Colorref before = Scroll(8, 30);
  PlayFrame(-1, 0);  // no label for rows below 0
  PlayFrame(7, 1);   // nor after sub-step 0
  EXPECT_EQ(Scroll(8, 17), 0u);
  EXPECT_EQ(Scroll(8, 19), 0x100u);
  EXPECT_EQ(before, 0u);
}

TEST_F(PlaybackTest, TileNumbersPastTheLastTileDrawNothing) {
  ScrollBuffer.Bitmap()->Fill(0x123456);
  for (int column = 0; column < MapRowTiles; ++column) Cell(column, 0) = 701;
  Cell(0, 0) = 0x1000 | 5;  // high bits ignored: tile 5
  PlayFrame(0, 0);
  EXPECT_EQ(Scroll(56, 17), TileColour);
  EXPECT_EQ(Scroll(64, 17), 0x123456u);
}

TEST_F(PlaybackTest, ASecondAreaStartsOnWhatTheFirstLeft) {
  console.answers = {16};
  PlayAreaOnce();
  ScrollBuffer.Bitmap()->SetPixel(300, 200, 0x0000FF);
  const gfx::Colorref left = Scroll(300, 200);
  console.answers = {16};
  PlayAreaOnce();
  EXPECT_EQ(left, 0x0000FFu);
  // The marked pixel scrolled down 2360 pixels: off the buffer, but the first frame saw it.
  EXPECT_EQ(console.presents, 4720);
}

TEST(DrawBoxTest, StylesBoundsTargetsAndTheRememberedPoint) {
  FakeWindowCanvas canvas(20, 20, 30, 30);
  const auto viewer = std::make_unique<Viewer>("", ViewerServices{&canvas, nullptr, nullptr, true});
  viewer->surfaces.FrameBuffer.SetImage(std::make_unique<gfx::Bitmap>(20, 20));
  gfx::Bitmap& frame = *viewer->surfaces.FrameBuffer.Bitmap();
  const auto DrawBox = [&viewer](auto... arguments) { ::DrawBox(*viewer, arguments...); };

  DrawBox(2, 2, false, 5, 5, 0xFF, BoxLine, 0, 1);
  EXPECT_EQ(frame.PixelAt(2, 2), 0xFFu);
  EXPECT_EQ(frame.PixelAt(5, 5), 0xFFu);  // both end points
  // From the remembered point (5, 5), relative: to (8, 7); relative boxes are not reordered.
  DrawBox(FromLastPoint, FromLastPoint, true, 3, 2, 0xFF00, BoxOutline, 0, 1);
  EXPECT_EQ(frame.PixelAt(8, 7), 0xFF00u);
  EXPECT_EQ(frame.PixelAt(5, 5), 0xFF00u);
  EXPECT_EQ(frame.PixelAt(6, 6), 0u);
  // Absolute boxes are swapped into order; fill inside the pen.
  DrawBox(14, 14, false, 10, 10, 0xFF, BoxFilled, 0x00FF00, 1);
  EXPECT_EQ(frame.PixelAt(10, 10), 0xFFu);
  EXPECT_EQ(frame.PixelAt(14, 14), 0xFFu);
  EXPECT_EQ(frame.PixelAt(12, 12), 0x00FF00u);
  EXPECT_EQ(frame.PixelAt(15, 15), 0u);
  EXPECT_EQ(canvas.presents, 0);
  // Target zero: the window and its back buffer, not the FrameBuffer.
  DrawBox(0, 19, false, 1, 19, 0xABCDEF, BoxLine, 0, 0);
  EXPECT_EQ(canvas.windowImage.PixelAt(1, 19), 0xABCDEFu);
  EXPECT_EQ(canvas.backBuffer.PixelAt(0, 19), 0xABCDEFu);
  EXPECT_EQ(frame.PixelAt(0, 19), 0u);
  EXPECT_EQ(canvas.presents, 1);
}

TEST_F(PlaybackTest, FramesGoToThePresentThenToEachSinkInOrderWithTheirPlace) {
  std::vector<int> order;
  auto& first = static_cast<RecordingSink&>(
      viewer->pipeline.Add(std::make_unique<RecordingSink>(console, order, 1)));
  auto& second = static_cast<RecordingSink&>(
      viewer->pipeline.Add(std::make_unique<RecordingSink>(console, order, 2)));
  console.answers = {16};
  PlayAreaOnce();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
  ASSERT_EQ(first.infos.size(), 2360u);
  ASSERT_EQ(second.infos.size(), 2360u);
  const FrameInfo& start = first.infos.front();
  EXPECT_EQ(start.area, 16);
  EXPECT_EQ(start.row, 255);
  EXPECT_EQ(start.subStep, 0);
  EXPECT_EQ(start.frameNumber, 0u);
  const FrameInfo& ninth = first.infos[9];
  EXPECT_EQ(ninth.row, 254);
  EXPECT_EQ(ninth.subStep, 1);
  const FrameInfo& last = second.infos.back();
  EXPECT_EQ(last.row, LastPlaybackRow);
  EXPECT_EQ(last.subStep, SubStepsPerRow - 1);
  EXPECT_EQ(last.frameNumber, 2359u);
  // The window had the frame before the later sinks saw it, border and all.
  EXPECT_EQ(first.presentsSeen.front(), 1);
  EXPECT_EQ(second.presentsSeen.back(), 2360);
  EXPECT_EQ(second.corner, BorderRed);
  // Frame numbers run on over the next area.
  console.answers = {16};
  PlayAreaOnce();
  EXPECT_EQ(first.infos.back().frameNumber, 4719u);
}

TEST(PlaybackStepTest, StepsWhilePausedPollOnceEachAndPlayNothing) {
  FakeClock clock;
  clock.now = 1000;
  // Down at the end of the first frame, then a second press from 1020 to 1025.
  TimedEscape escape(clock, {{1000, 1005}, {1020, 1025}});
  FakeConsole console;
  Viewer viewer("", ViewerServices{&console, &clock, &escape, false});
  viewer.surfaces.FrameBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
  viewer.surfaces.ScrollBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));

  Playback playback(viewer, LastArea);
  ASSERT_TRUE(playback.Step());
  EXPECT_EQ(viewer.pipeline.FramesHanded(), 1u);
  EXPECT_TRUE(viewer.controller.Paused());
  int pausedSteps = 0;
  while (viewer.controller.Paused()) {
    ASSERT_TRUE(playback.Step());
    ++pausedSteps;
    ASSERT_LT(pausedSteps, 100);
  }
  EXPECT_EQ(pausedSteps, 25);  // one 1 ms poll each, until the second release at 1025
  EXPECT_EQ(clock.now, 1025u);
  EXPECT_EQ(viewer.pipeline.FramesHanded(), 1u);
  ASSERT_TRUE(playback.Step());
  EXPECT_EQ(viewer.pipeline.FramesHanded(), 2u);

  int steps = 2;
  while (playback.Step()) ++steps;
  EXPECT_EQ(steps, 2360);
  EXPECT_TRUE(playback.Finished());
  EXPECT_FALSE(playback.Step());
  EXPECT_EQ(viewer.pipeline.FramesHanded(), 2360u);
}
