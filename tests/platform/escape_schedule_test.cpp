// The scripted Escape key of the headless window, driven by a hand-moved clock and polled
// the way the pause loop polls it.
#include "platform/escape_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using gfx::EscapeSchedule;

class FakeClock final : public gfx::Clock {
 public:
  explicit FakeClock(std::uint32_t start = 1000) : now(start) {}
  std::uint32_t TickMs() override { return now; }
  void SleepMs(std::uint32_t ms) override { now += ms; }
  std::uint32_t now;
};

// The pause loop: holds while paused, returns after the resuming press is released.
// Gives up after `limitMs` so that a schedule that never resumes fails instead of hanging.
bool PauseIfEscape(EscapeSchedule& escape, FakeClock& clock, std::uint32_t limitMs = 60000) {
  if (!escape.IsDown()) return false;
  const std::uint32_t start = clock.now;
  bool held = true;
  for (;;) {
    clock.SleepMs(1);
    if (clock.now - start > limitMs) return false;
    const bool down = escape.IsDown();
    if (held && !down) held = false;
    if (!held && down) break;
  }
  while (escape.IsDown()) clock.SleepMs(1);
  return true;
}

// One frame of playback: present, poll the pause, wait out the frame.
void PlayFrames(EscapeSchedule& escape, FakeClock& clock, int frames,
                std::vector<std::uint32_t>* pauses = nullptr) {
  for (int i = 0; i < frames; ++i) {
    escape.OnPresent();
    const std::uint32_t before = clock.now;
    if (PauseIfEscape(escape, clock) && pauses) pauses->push_back(clock.now - before);
    clock.SleepMs(EscapeSchedule::FrameMs);
  }
}

TEST(EscapeSchedule, PressGoesDownAfterItsFrameAndIsHeldForOneFrameTime) {
  FakeClock clock;
  EscapeSchedule escape({3}, clock);
  for (int i = 0; i < 2; ++i) {
    escape.OnPresent();
    EXPECT_FALSE(escape.IsDown()) << "after present " << i + 1;
  }
  escape.OnPresent();
  bool started = false;
  EXPECT_TRUE(escape.IsDown(&started));
  EXPECT_TRUE(started);
  clock.SleepMs(EscapeSchedule::FrameMs - 1);
  EXPECT_TRUE(escape.IsDown(&started));
  EXPECT_FALSE(started);
  clock.SleepMs(1);
  EXPECT_FALSE(escape.IsDown());
  clock.SleepMs(10000);
  EXPECT_FALSE(escape.IsDown());
}

TEST(EscapeSchedule, PauseAtOneHundredResumesAboutOneSecondLater) {
  FakeClock clock;
  EscapeSchedule escape({130, 100}, clock);  // order does not matter
  std::vector<std::uint32_t> pauses;
  PlayFrames(escape, clock, 200, &pauses);
  ASSERT_EQ(pauses.size(), 1u);
  // 30 frames counted by time (1020 ms) and the resuming press held for 34 ms.
  EXPECT_GE(pauses[0], 1020u);
  EXPECT_LE(pauses[0], 1020u + 2 * EscapeSchedule::FrameMs);
  EXPECT_GE(escape.Frame(), 230u);
}

TEST(EscapeSchedule, PressesOnNeighbouringFramesStillPauseAndResume) {
  FakeClock clock;
  EscapeSchedule escape({5, 6, 6, 7}, clock);
  std::vector<std::uint32_t> pauses;
  PlayFrames(escape, clock, 40, &pauses);
  EXPECT_EQ(pauses.size(), 2u);
}

TEST(EscapeSchedule, TimeWithoutPresentsCountsOnlyWhilePaused) {
  FakeClock clock;
  EscapeSchedule escape({2}, clock);
  clock.SleepMs(60000);  // loading, a prompt: no frames pass
  EXPECT_FALSE(escape.IsDown());
  EXPECT_EQ(escape.Frame(), 0u);
  escape.OnPresent();
  EXPECT_FALSE(escape.IsDown());
  escape.OnPresent();
  EXPECT_TRUE(escape.IsDown());
}

TEST(EscapeSchedule, CountsAcrossTheTickWrapAround) {
  FakeClock clock(0xFFFFFF00u);
  EscapeSchedule escape({1, 4}, clock);
  std::vector<std::uint32_t> pauses;
  PlayFrames(escape, clock, 20, &pauses);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_LE(pauses[0], 4 * EscapeSchedule::FrameMs + 2);
}

TEST(EscapeSchedule, ResetStartsTheCountAgain) {
  FakeClock clock;
  EscapeSchedule escape({1}, clock);
  escape.OnPresent();
  EXPECT_TRUE(escape.IsDown());
  escape.Reset();
  EXPECT_EQ(escape.Frame(), 0u);
  EXPECT_FALSE(escape.IsDown());
  escape.OnPresent();
  EXPECT_TRUE(escape.IsDown());
}

}  // namespace
