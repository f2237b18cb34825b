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
};

// The system's monotonic clock, counting from an arbitrary start such as boot.
Clock& SystemClock();

}  // namespace gfx
