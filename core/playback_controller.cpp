// The pause states and the 34/34/33 ms cadence.
#include "core/playback_controller.h"

namespace {

constexpr std::uint32_t PausePollMs = 1;
constexpr int CadenceLength = 3;

}  // namespace

bool PlaybackController::CheckPause() {
  if (!EscapeDown()) return false;
  pause_ = Pause::Held;
  return true;
}

void PlaybackController::EndFrame() {
  if (CheckPause()) return;
  FinishFrame();
}

void PlaybackController::PollPause() {
  if (!Paused()) return;
  pacing_.Clock().SleepMs(PausePollMs);
  const bool down = EscapeDown();
  switch (pause_) {
    case Pause::Held:
      if (!down) pause_ = Pause::Released;
      return;
    case Pause::Released:
      if (down) pause_ = Pause::Resuming;
      return;
    case Pause::Resuming:
      if (down) return;
      pause_ = Pause::Off;
      FinishFrame();
      return;
    case Pause::Off:
      return;
  }
}

void PlaybackController::FinishFrame() {
  cadencePhase_ += 1;
  if (cadencePhase_ == CadenceLength) cadencePhase_ = 0;
  pacing_.FrameWait(cadencePhase_ == 0 ? ShortFrameMs : FrameMs);
}
