// Monotonic clock on std::chrono::steady_clock.
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace gfx {
namespace {

class SteadyClock final : public Clock {
 public:
  std::uint32_t TickMs() override {
    // Milliseconds of the monotonic clock's own epoch (the system's uptime on Linux).
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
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
