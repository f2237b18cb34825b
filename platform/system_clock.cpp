// Monotonic clock on std::chrono::steady_clock.
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace gfx {
namespace {

// Counts milliseconds from the first SystemClock() call, when the one shared instance is built and
// its start time is taken.
class SteadyClock final : public Clock {
 public:
  std::uint32_t TickMs() override {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    // The count wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two ticks still
    // gives the right gap across one wrap.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }
  void SleepMs(std::uint32_t milliseconds) override {
    if (milliseconds == 0) {
      std::this_thread::yield();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace gfx
