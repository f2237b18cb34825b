// FrameWait and CheckPause.
#include "core/frame_pacing.h"

namespace {

gfx::Clock* pacingClock = nullptr;
EscapeKey* escapeKey = nullptr;
bool pacingOff = false;
std::uint32_t deadline = 0;

gfx::Clock& ClockInUse() { return pacingClock ? *pacingClock : gfx::SystemClock(); }
bool EscapeDown() { return escapeKey != nullptr && escapeKey->IsDown(); }

}  // namespace

void SetPacingServices(gfx::Clock* clock, EscapeKey* escape, bool unpaced) {
  pacingClock = clock;
  escapeKey = escape;
  pacingOff = unpaced;
}

void FrameWait(std::uint32_t ms) {
  if (pacingOff) return;
  gfx::Clock& clock = ClockInUse();
  const std::uint32_t target = deadline + ms;
  const std::uint32_t now = clock.TickMs();
  // Late when now is past the target, read modulo 2^32; a wait longer than ms can only come
  // from a deadline left far behind, which counts as late too.
  const std::uint32_t remaining = target - now;
  if (static_cast<std::int32_t>(now - target) > 0 || remaining > ms) {
    deadline = now;
    return;
  }
  deadline = target;
  clock.SleepMs(remaining);
}

void CheckPause() {
  std::int16_t state = 0;
  if (!EscapeDown()) return;
  state = 1;
  gfx::Clock& clock = ClockInUse();
  for (;;) {
    clock.SleepMs(1);
    const bool down = EscapeDown();
    if (state == 1 && !down) {
      state = 0;
    } else if (state == 0 && down) {
      break;
    }
  }
  do {
    clock.SleepMs(1);
  } while (EscapeDown());
}

std::uint32_t FrameDeadline() { return deadline; }

void ResetFramePacing() {
  deadline = 0;
  pacingClock = nullptr;
  escapeKey = nullptr;
  pacingOff = false;
}
