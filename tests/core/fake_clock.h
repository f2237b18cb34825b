// A clock that moves only when slept on, and an Escape key scripted against it, for the
// pacing and pause tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/frame_pacing.h"
#include "platform/clock.h"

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
