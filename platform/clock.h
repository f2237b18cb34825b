// The millisecond tick and sleep that frame pacing runs on, behind an interface so that
// tests can drive time by hand.
#pragma once

#include <cstdint>

namespace gfx {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds, wrapping after 2^32.
  virtual std::uint32_t TickMs() = 0;
  virtual void SleepMs(std::uint32_t milliseconds) = 0;
  // Sleeps until the tick reads `tick` (at most 2^31 ms ahead; a tick already passed returns
  // at once). A clock that knows where within its millisecond it is wakes on the tick's
  // first moment, where sleeping the difference in whole milliseconds would wake up to a
  // millisecond late.
  virtual void SleepUntilTick(std::uint32_t tick) {
    const std::uint32_t remaining = tick - TickMs();
    if (static_cast<std::int32_t>(remaining) >= 0) SleepMs(remaining);
  }
};

// The system's monotonic clock, counting from an arbitrary start such as boot.
Clock& SystemClock();

}  // namespace gfx
