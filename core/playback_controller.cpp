// The pause states, the 34/34/33 ms cadence scaled by the speed, and the playback keys.
#include "core/playback_controller.h"

#include <algorithm>

namespace {

// Paces the playback between frames, runs the pause and turns key presses into state. EndFrame
// reads the keys, then either starts a pause or waits out the frame's slot through FinishFrame.
// During a pause PollPause has to be called repeatedly, and it runs the postponed FinishFrame once
// the pause ends. Keys either change speed and overlays at once or leave a request, which a Take
// method hands out and clears.
constexpr std::uint32_t PausePollMs = 1;
constexpr int CadenceLength = 3;

struct Speed {
  std::uint32_t times;  // 0: unlimited
  std::uint32_t per;
  const char* text;
};
// Ordered from slowest to fastest, so a bracket key moves one entry; NormalSpeed relies on index 2
// being 1/1. A slot is multiplied by per and divided by times: 34 ms becomes 136 ms at 1/4.
constexpr Speed Speeds[PlaybackController::SpeedCount] = {
    {1, 4, "1/4"}, {1, 2, "1/2"}, {1, 1, "1"}, {2, 1, "2"}, {4, 1, "4"}, {8, 1, "8"},
    {0, 1, "unlimited"}};

bool Take(bool& request) {
  const bool was = request;
  request = false;
  return was;
}

}  // namespace

void PlaybackController::StartArea() {
  cadencePhase_ = 0;
  owedMs_ = 0;
  pause_ = Pause::Off;
  steps_ = 0;
  skip_ = leave_ = screenshot_ = false;
}

bool PlaybackController::CheckPause() {
  if (!EscapeDown()) return false;
  pause_ = Pause::Held;
  overlayChanged_ = true;  // a status line shows the pause
  return true;
}

void PlaybackController::EndFrame() {
  ReadKeys();
  if (CheckPause()) return;
  FinishFrame();
}

void PlaybackController::PollPause() {
  if (!Paused()) return;
  pacing_.Clock().SleepMs(PausePollMs);
  ReadKeys();
  const bool down = EscapeDown();
  switch (pause_) {
    // Without this state the press that began the pause would also count as the one that ends it.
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

void PlaybackController::ReadKeys() {
  if (keys_ == nullptr) return;
  for (gfx::ViewerKey key = keys_->NextKey(); key != gfx::ViewerKey::None; key = keys_->NextKey())
    Apply(key);
}

void PlaybackController::Apply(gfx::ViewerKey key) {
  using gfx::ViewerKey;
  switch (key) {
    case ViewerKey::Period:
    case ViewerKey::Right:
      // EndFrame reads keys before it checks Escape, so a step pressed ahead of the pause is
      // dropped.
      if (Paused()) steps_ += 1;
      return;
    case ViewerKey::BracketRight:
      SetSpeedIndex(speed_ + 1);
      break;
    case ViewerKey::BracketLeft:
      SetSpeedIndex(speed_ - 1);
      break;
    case ViewerKey::BackSpace:
    case ViewerKey::Q:
      leave_ = true;
      return;
    case ViewerKey::Next:
      skip_ = true;
      return;
    case ViewerKey::F12:
      screenshot_ = true;
      return;
    case ViewerKey::I:
      overlays.status = !overlays.status;
      break;
    case ViewerKey::G:
      overlays.grid = !overlays.grid;
      break;
    case ViewerKey::O:
      overlays.objects = !overlays.objects;
      break;
    case ViewerKey::F1:
      overlays.help = !overlays.help;
      break;
    case ViewerKey::Tab:  // read as held, when the frame's wait comes
    case ViewerKey::None:
      return;
  }
  overlayChanged_ = true;
}

bool PlaybackController::TakeStep() {
  // Steps are counted rather than flagged: three presses give three true answers.
  if (steps_ == 0) return false;
  steps_ -= 1;
  return true;
}

bool PlaybackController::TakeSkip() { return Take(skip_); }
bool PlaybackController::TakeLeave() { return Take(leave_); }
bool PlaybackController::TakeScreenshot() { return Take(screenshot_); }
bool PlaybackController::TakeOverlayChange() { return Take(overlayChanged_); }

void PlaybackController::ForgetLeaveKey() {
  if (keys_ != nullptr) keys_->DropPendingKey();
}

void PlaybackController::SetSpeedIndex(int index) {
  speed_ = std::clamp(index, 0, SpeedCount - 1);
  // The remainder is in units of the old speed's divisor and means nothing under the new one.
  owedMs_ = 0;
}

std::string PlaybackController::SpeedText() const { return Speeds[speed_].text; }

void PlaybackController::FinishFrame() {
  cadencePhase_ += 1;
  if (cadencePhase_ == CadenceLength) cadencePhase_ = 0;
  const std::uint32_t slot = cadencePhase_ == 0 ? ShortFrameMs : FrameMs;
  const Speed& speed = Speeds[speed_];
  // Unlimited speed has to leave here, because times is the divisor below. The phase has already
  // advanced, so unwaited frames still keep their place in the cadence.
  if (speed.times == 0 || (keys_ != nullptr && keys_->TabHeld())) return;
  // The remainder carries over, so that speed 2 waits 101 ms per six frames.
  const std::uint32_t scaled = slot * speed.per + owedMs_;
  // At speed 2 the slots 34, 34, 33 wait 17, 17, 16 and owe 1; the next three wait 17 each, which
  // makes 101.
  owedMs_ = scaled % speed.times;
  pacing_.FrameWait(scaled / speed.times);
}
