// FrameWait on a fake clock; the pause and the cadence of the playback controller on a
// scripted Escape key.
#include "core/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/playback_controller.h"
#include "tests/core/fake_clock.h"

namespace {

class FramePacingTest : public ::testing::Test {
 protected:
  void FrameWait(std::uint32_t ms) { pacing.FrameWait(ms); }
  std::uint32_t FrameDeadline() const { return pacing.FrameDeadline(); }

  FakeClock clock;
  FramePacing pacing{clock, false};
};

}  // namespace

TEST_F(FramePacingTest, FirstCallIsLateAndRestartsTheSchedule) {
  clock.now = 123456;
  FrameWait(34);
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(FrameDeadline(), 123456u);
}

TEST_F(FramePacingTest, OnTimeFramesFollowTheCadenceAndALateOneIsNotMadeUp) {
  clock.now = 1000;
  FrameWait(34);  // late: deadline 1000
  clock.now += 5;
  FrameWait(34);
  clock.now += 5;
  FrameWait(34);
  clock.now += 5;
  FrameWait(33);
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{29, 29, 28}));
  EXPECT_EQ(FrameDeadline(), 1101u);
  clock.now += 50;  // a 50 ms frame in a 34 ms slot
  FrameWait(34);
  EXPECT_EQ(clock.sleeps.size(), 3u);
  EXPECT_EQ(FrameDeadline(), 1151u);
  clock.now += 4;
  FrameWait(34);
  EXPECT_EQ(clock.sleeps.back(), 30u);
}

TEST_F(FramePacingTest, WrapAroundNeverSleepsLongerThanTheSlot) {
  clock.now = 0xFFFFFFF0u;
  FrameWait(34);  // late
  clock.now += 10;
  FrameWait(34);  // the target wraps past 0
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps[0], 24u);
  EXPECT_EQ(FrameDeadline(), 0x12u);
  // A deadline left far behind (just over half the tick range) still counts as late.
  clock.now = FrameDeadline() + 0x80000010u;
  FrameWait(34);
  EXPECT_EQ(clock.sleeps.size(), 1u);
  for (std::uint32_t start : {0u, 0x7FFFFFF0u, 0xFFFFFFFFu}) {
    pacing = FramePacing(clock, false);
    clock.now = start;
    clock.sleeps.clear();
    for (int i = 0; i < 10; ++i) {
      FrameWait(34);
      clock.now += 3;
    }
    for (std::uint32_t s : clock.sleeps) EXPECT_LE(s, 34u);
  }
}

TEST_F(FramePacingTest, UnpacedNeverSleeps) {
  FramePacing unpaced(clock, true);
  clock.now = 5000;
  unpaced.FrameWait(34);
  unpaced.FrameWait(34);
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST(PlaybackControllerTest, PauseNeedsReleaseSecondPressAndItsRelease) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> downs;  // the frame ends at 100
    std::uint32_t pausedMs;                                      // time until the playback goes on
  } cases[] = {
      {"not pressed", {}, 0},
      {"press, release, press, release", {{100, 140}, {300, 330}}, 230},
      // Held down for long: no toggling; the resume needs the second press.
      {"held long", {{100, 600}, {800, 801}}, 701},
      // A tap between two frames' checks is not seen.
      {"tap before the check", {{95, 100}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    clock.now = 100;
    TimedEscape escape(clock, c.downs);
    PlaybackController controller(clock, &escape, true);
    controller.EndFrame();
    // The frame's end never waits for the pause: each poll is one 1 ms sleep.
    EXPECT_EQ(controller.Paused(), c.pausedMs != 0);
    EXPECT_EQ(clock.now, 100u);
    int polls = 0;
    while (controller.Paused()) {
      controller.PollPause();
      ++polls;
    }
    EXPECT_EQ(clock.now, 100 + c.pausedMs);
    EXPECT_EQ(polls, static_cast<int>(c.pausedMs));
  }
}

TEST(PlaybackControllerTest, FramesFollowThe34_34_33CadenceFromEachAreaStart) {
  FakeClock clock;
  clock.now = 1000;
  PlaybackController controller(clock, nullptr, false);
  controller.StartArea();
  for (int frame = 0; frame < 7; ++frame) controller.EndFrame();  // the first is late
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{34, 33, 34, 34, 33, 34}));
  clock.sleeps.clear();
  controller.StartArea();
  for (int frame = 0; frame < 3; ++frame) controller.EndFrame();
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{34, 34, 33}));
}

TEST(PlaybackControllerTest, APausedFrameWaitsOutItsSlotWhenThePauseEnds) {
  FakeClock clock;
  clock.now = 1000;
  TimedEscape escape(clock, {{1034, 1040}, {1100, 1110}});
  PlaybackController controller(clock, &escape, false);
  controller.EndFrame();  // late: the schedule starts at 1000
  controller.EndFrame();  // on time: sleeps 34 to 1034, where Escape is down
  ASSERT_EQ(clock.sleeps, (std::vector<std::uint32_t>{34}));
  controller.EndFrame();  // Escape is down: the pause starts, nothing waits
  EXPECT_TRUE(controller.Paused());
  while (controller.Paused()) controller.PollPause();
  // Polled 1 ms at a time until the second release at 1110; that frame's slot ended at 1067,
  // so the schedule restarts from the end of the pause.
  EXPECT_EQ(clock.now, 1110u);
  EXPECT_EQ(clock.sleeps.size(), 1u + 76u);  // the polls' 1 ms sleeps
  EXPECT_EQ(controller.FrameDeadline(), 1110u);
  controller.EndFrame();
  EXPECT_EQ(clock.sleeps.back(), 34u);
  EXPECT_EQ(clock.now, 1144u);
}
