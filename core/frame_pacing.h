// Frame pacing on the millisecond tick, and the Escape pause.
#pragma once

#include <cstdint>

#include "platform/clock.h"

class EscapeKey {
 public:
  virtual ~EscapeKey() = default;
  virtual bool IsDown() = 0;
};

// The clock and key the pacing runs on; `unpaced` makes FrameWait return at once.
void SetPacingServices(gfx::Clock* clock, EscapeKey* escape, bool unpaced);
// Holds the frame to its slot: the deadline advances by ms while frames are on time and
// restarts from now after a late one. Never sleeps longer than ms.
void FrameWait(std::uint32_t ms);
// Returns at once unless Escape is down; otherwise waits for release, a second press and
// its release.
void CheckPause();
std::uint32_t FrameDeadline();
void ResetFramePacing();
