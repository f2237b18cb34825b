// Frame pacing on the millisecond tick, and the Escape key the pause is read from.
#pragma once

#include <cstdint>

#include "platform/clock.h"

class EscapeKey {
 public:
  virtual ~EscapeKey() = default;
  virtual bool IsDown() = 0;
};

// The frame schedule: a deadline that starts at 0 and persists for the whole run.
class FramePacing {
 public:
  // `unpaced` makes FrameWait return at once.
  FramePacing(gfx::Clock& clock, bool unpaced) : clock_(&clock), unpaced_(unpaced) {}

  // Holds the frame to its slot: the deadline advances by ms while frames are on time and
  // restarts from now after a late one. Never sleeps longer than ms.
  void FrameWait(std::uint32_t ms);
  std::uint32_t FrameDeadline() const { return deadline_; }
  gfx::Clock& Clock() const { return *clock_; }

 private:
  gfx::Clock* clock_;
  bool unpaced_;
  std::uint32_t deadline_ = 0;
};
