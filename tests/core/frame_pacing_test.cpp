// FrameWait on a fake clock and CheckPause on a scripted Escape key.
#include "core/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeClock final : public gfx::Clock {
 public:
  std::uint32_t TickMs() override { return now; }
  void SleepMs(std::uint32_t ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
  std::uint32_t now = 0;
  std::vector<std::uint32_t> sleeps;
};

// Escape's state as a function of the clock: down during the given [from, to) intervals.
class TimedEscape final : public EscapeKey {
 public:
  TimedEscape(FakeClock& clock, std::vector<std::pair<std::uint32_t, std::uint32_t>> downs)
      : clock_(clock), downs_(std::move(downs)) {}
  bool IsDown() override {
    for (auto [from, to] : downs_)
      if (clock_.now >= from && clock_.now < to) return true;
    return false;
  }

 private:
  FakeClock& clock_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> downs_;
};

class FramePacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFramePacing();
    SetPacingServices(&clock, nullptr, false);
  }
  void TearDown() override { ResetFramePacing(); }
  FakeClock clock;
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
    ResetFramePacing();
    SetPacingServices(&clock, nullptr, false);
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
  SetPacingServices(&clock, nullptr, true);
  clock.now = 5000;
  FrameWait(34);
  FrameWait(34);
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FramePacingTest, PauseNeedsReleaseSecondPressAndItsRelease) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> downs;
    std::uint32_t expectedEnd;  // clock when CheckPause returns
  } cases[] = {
      {"not pressed", {}, 100},
      {"press, release, press, release", {{0, 40}, {200, 230}}, 230},
      // Held down for long: no toggling; the resume needs the second press.
      {"held long", {{0, 500}, {700, 701}}, 701},
  };
  for (Case& c : cases) {
    clock.now = 100;
    for (auto& d : c.downs) {
      d.first += 100;
      d.second += 100;
    }
    TimedEscape escape(clock, c.downs);
    SetPacingServices(&clock, &escape, false);
    CheckPause();
    EXPECT_EQ(clock.now, c.expectedEnd + (c.downs.empty() ? 0 : 100)) << c.name;
  }
}
