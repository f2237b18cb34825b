// The tick is GetTickCount. Windows' default timer period is 15.6 ms, far too coarse for the
// 34/34/33 ms cadence, so the clock asks for a 1 ms period for as long as the process runs.
#include <windows.h>
#include <mmsystem.h>

#include "platform/clock.h"

namespace gfx {
namespace {

class WindowsClock final : public Clock {
 public:
  WindowsClock() { timeBeginPeriod(1); }
  WindowsClock(const WindowsClock&) = delete;
  WindowsClock& operator=(const WindowsClock&) = delete;

  std::uint32_t TickMs() override { return GetTickCount(); }
  // Sleep(0) gives up the rest of the time slice, as a yield does.
  void SleepMs(std::uint32_t milliseconds) override { Sleep(milliseconds); }
};

}  // namespace

Clock& SystemClock() {
  static WindowsClock clock;
  return clock;
}

}  // namespace gfx
