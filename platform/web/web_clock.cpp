// The browser's monotonic clock (performance.now()); a sleep hands control to the browser
// until the time is up, so that it paints and delivers input meanwhile.
#include <emscripten.h>

#include <cmath>

#include "platform/clock.h"

namespace gfx {
namespace {

class BrowserClock final : public Clock {
 public:
  std::uint32_t TickMs() override {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(emscripten_get_now())));
  }
  // Even a sleep of 0 yields: a wait loop must let the page's events in.
  void SleepMs(std::uint32_t milliseconds) override { emscripten_sleep(milliseconds); }
};

}  // namespace

Clock& SystemClock() {
  static BrowserClock clock;
  return clock;
}

}  // namespace gfx
