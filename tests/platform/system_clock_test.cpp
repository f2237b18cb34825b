// Sleeping to a tick: the system clock never wakes before it, and the sleep other clocks
// get sleeps the difference, or nothing for a tick that has passed.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(SystemClock, SleepUntilTickNeverWakesBeforeTheTick) {
  gfx::Clock& clock = gfx::SystemClock();
  for (std::uint32_t ahead : {0u, 1u, 2u, 1u, 3u, 1u, 2u, 5u}) {
    const std::uint32_t target = clock.TickMs() + ahead;
    clock.SleepUntilTick(target);
    const auto after = static_cast<std::int32_t>(clock.TickMs() - target);
    EXPECT_GE(after, 0) << "woke " << -after << " ms early, " << ahead << " ms ahead";
  }
}

// The sleep every other clock gets: the difference in whole milliseconds, none for a tick that
// has passed (read as unsigned it would be nearly 2^32 ms ahead), across the wrap as well.
TEST(Clock, SleepUntilTickSleepsTheDifferenceAndNothingForAPassedTick) {
  struct Recording final : gfx::Clock {
    std::uint32_t TickMs() override { return now; }
    void SleepMs(std::uint32_t ms) override { slept.push_back(ms); }
    std::uint32_t now = 0;
    std::vector<std::uint32_t> slept;
  } clock;
  struct Case {
    std::uint32_t now, tick;
    std::vector<std::uint32_t> slept;
  };
  for (const Case& c : {Case{100, 134, {34}}, Case{100, 100, {0}}, Case{100, 99, {}},
                        Case{5, 0xFFFFFFF0u, {}}, Case{0xFFFFFFF0u, 12, {28}}}) {
    clock.now = c.now;
    clock.slept.clear();
    clock.SleepUntilTick(c.tick);
    EXPECT_EQ(clock.slept, c.slept) << c.now << " -> " << c.tick;
  }
}

}  // namespace
