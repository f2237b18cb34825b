// The playback keys through the controller on a clock moved by hand: frame steps while
// paused, leaving an area, speeds and Tab, and the requests a key leaves behind.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "core/playback.h"
#include "core/viewer.h"
#include "tests/core/fake_clock.h"
#include "tests/core/fake_console.h"

namespace {

using gfx::ViewerKey;

// Keys that come due at a time on the fake clock; Tab is held for the first `tabFrames` looks.
class TimedKeys final : public PlaybackKeys {
 public:
  explicit TimedKeys(FakeClock& clock) : clock_(clock) {}
  ViewerKey NextKey() override {
    if (keys.empty() || keys.front().first > clock_.now) return ViewerKey::None;
    const ViewerKey key = keys.front().second;
    keys.pop_front();
    return key;
  }
  bool TabHeld() override { return tabFrames-- > 0; }
  void DropPendingKey() override { ++drops; }

  std::deque<std::pair<std::uint32_t, ViewerKey>> keys;
  int tabFrames = 0;
  int drops = 0;

 private:
  FakeClock& clock_;
};

// The clock's time at each frame handed on.
class TimeSink final : public FrameSink {
 public:
  explicit TimeSink(FakeClock& clock) : clock_(clock) {}
  void OnFrame(const FrameInfo&, const gfx::Bitmap&) override { times.push_back(clock_.now); }
  std::vector<std::uint32_t> times;

 private:
  FakeClock& clock_;
};

struct KeyedViewer {
  explicit KeyedViewer(std::vector<std::pair<std::uint32_t, std::uint32_t>> escapeDowns = {})
      : escape(clock, std::move(escapeDowns)) {
    viewer.surfaces.FrameBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    viewer.surfaces.ScrollBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    sink = static_cast<TimeSink*>(&viewer.pipeline.Add(std::make_unique<TimeSink>(clock)));
  }
  FakeClock clock;
  TimedEscape escape;
  TimedKeys keys{clock};
  FakeConsole console;
  Viewer viewer{"", ViewerServices{&console, &clock, &escape, false, &keys}};
  TimeSink* sink = nullptr;
};

constexpr std::uint32_t AreaSixteenFrames = 2360;

}  // namespace

TEST(PlaybackKeys, EachFrameStepWhilePausedPresentsExactlyOneFrameAndThePauseGoesOn) {
  // Paused from 200, resumed by the press at 5000; two steps while paused, one before it.
  KeyedViewer run({{200, 205}, {5000, 5005}});
  run.keys.keys = {{100, ViewerKey::Period}, {1000, ViewerKey::Period}, {2000, ViewerKey::Right}};
  PlayRows(run.viewer, LastArea);
  const std::vector<std::uint32_t>& times = run.sink->times;
  // A step plays the next frame of the area: none is repeated or left out.
  EXPECT_EQ(times.size(), AreaSixteenFrames);
  const auto during = std::count_if(times.begin(), times.end(),
                                    [](std::uint32_t t) { return t > 205 && t < 5005; });
  EXPECT_EQ(during, 2);
  // Stepped frames are not paced: each is handed on at its key's poll.
  EXPECT_EQ(std::count(times.begin(), times.end(), 1000u), 1);
  EXPECT_EQ(std::count(times.begin(), times.end(), 2000u), 1);
}

TEST(PlaybackKeys, LeavingAnAreaGoesBackToThePromptWithoutTheKeyWait) {
  for (ViewerKey leave : {ViewerKey::BackSpace, ViewerKey::Q}) {
    KeyedViewer run;
    run.keys.keys = {{500, leave}};
    run.console.answers = {16};
    PlayAreaOnce(run.viewer, run.console);
    EXPECT_EQ(run.console.keyWaits, 0);
    EXPECT_EQ(run.keys.drops, 1);
    EXPECT_LT(run.sink->times.size(), 20u);
    EXPECT_GT(run.sink->times.size(), 10u);
    // The next area plays in full and ends with its key wait.
    run.console.answers = {16};
    PlayAreaOnce(run.viewer, run.console);
    EXPECT_EQ(run.console.keyWaits, 1);
  }
}

TEST(PlaybackKeys, LeavingWhilePausedEndsThePause) {
  KeyedViewer run({{100, 105}});
  run.keys.keys = {{300, ViewerKey::Q}};
  EXPECT_FALSE(PlayRowsFrom(run.viewer, LastArea, AreaStartRow(LastArea)));
  EXPECT_FALSE(run.viewer.controller.Paused());
}

TEST(PlaybackKeys, SpeedKeysScaleTheCadenceAndTabPlaysUnlimitedWhileHeld) {
  struct Case {
    std::vector<ViewerKey> keys;
    std::vector<std::uint32_t> sleeps;  // the first six frames' waits
  };
  const ViewerKey up = ViewerKey::BracketRight, down = ViewerKey::BracketLeft;
  const std::vector<Case> cases = {
      {{}, {34, 34, 33, 34, 34, 33}},
      {{up}, {17, 17, 16, 17, 17, 17}},  // 101 ms per six frames
      {{up, up, up}, {4, 4, 4, 4, 5, 4}},  // 8: the remainders carried
      {{down}, {68, 68, 66, 68, 68, 66}},
      {{down, down, down, down}, {136, 136, 132, 136, 136, 132}},  // stops at 1/4
      {{up, up, up, up, up, up}, {}},                              // unlimited
      {{up, up, up, up, up, up, down, down, down, down}, {34, 34, 33, 34, 34, 33}},
  };
  for (const Case& c : cases) {
    KeyedViewer run;
    for (ViewerKey key : c.keys) run.keys.keys.push_back({0, key});
    Playback playback(run.viewer, LastArea);
    for (int frame = 0; frame < 6; ++frame) ASSERT_TRUE(playback.Step());
    EXPECT_EQ(run.clock.sleeps, c.sleeps) << c.keys.size() << " keys";
  }

  KeyedViewer tab;
  tab.keys.tabFrames = 1;
  Playback playback(tab.viewer, LastArea);
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(playback.Step());
  EXPECT_EQ(tab.clock.sleeps, (std::vector<std::uint32_t>{34, 33}));
}

TEST(PlaybackKeys, StepKeysWhilePlayingAndRequestsOfTheLastAreaAreDropped) {
  KeyedViewer run;
  run.keys.keys = {{0, ViewerKey::Period}, {0, ViewerKey::Next}};
  Playback first(run.viewer, LastArea);
  ASSERT_TRUE(first.Step());  // reads the keys at its end
  Playback second(run.viewer, LastArea);
  EXPECT_FALSE(run.viewer.controller.TakeSkip());
  EXPECT_FALSE(run.viewer.controller.TakeStep());
  ASSERT_TRUE(second.Step());
  EXPECT_EQ(second.Row(), AreaStartRow(LastArea));
  EXPECT_EQ(second.SubStep(), 1);
}
