// Monotonic clock on std::chrono::steady_clock.
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace gfx {
namespace {

using Milliseconds = std::chrono::milliseconds;

class SteadyClock final : public Clock {
 public:
  std::uint32_t TickMs() override {
    // Milliseconds of the monotonic clock's own epoch (the system's uptime on Linux).
    const auto ms = std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits, so the tick wraps to 0 about every 49.7 days.
    return static_cast<std::uint32_t>(ms.count());
  }
  void SleepUntilTick(std::uint32_t tick) override {
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<Milliseconds>(now.time_since_epoch());
    // The unsigned difference read as signed survives that wrap: tick 5 at count 0xFFFFFFFE gives
    // 7, still ahead. Ticks must lie within 2^31 ms of now.
    const auto ahead = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(ms.count()));
    if (ahead < 0) return;
    if (ahead == 0) {
      std::this_thread::yield();
      return;
    }
    // The deadline is built from the full-width count and falls on a whole millisecond: at 1000.7
    // ms, tick 1003 waits until 1003.0, not 1003.7.
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(ms + Milliseconds(ahead)));
  }
  void SleepMs(std::uint32_t milliseconds) override {
    if (milliseconds == 0) {
      std::this_thread::yield();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace gfx
