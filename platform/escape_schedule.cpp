// Frame counting and press timing of the scripted Escape key.
#include "platform/escape_schedule.h"

#include <algorithm>

namespace gfx {

EscapeSchedule::EscapeSchedule(std::vector<std::uint64_t> pressFrames, Clock& clock)
    : pressFrames_(std::move(pressFrames)), clock_(clock) {
  // IsDown looks only at the entry nextPress_ points to, so an unsorted early frame would wait
  // behind a later one.
  std::sort(pressFrames_.begin(), pressFrames_.end());
}

void EscapeSchedule::Reset() {
  nextPress_ = 0;
  frame_ = 0;
  pressesMade_ = 0;
  held_ = false;
  releasedOnce_ = false;
  heldSince_ = releasedAt_ = idleFrom_ = 0;
}

void EscapeSchedule::OnPresent() {
  ++frame_;
  idleFrom_ = clock_.TickMs();
}

bool EscapeSchedule::IsDown(bool* startedPress) {
  if (startedPress) *startedPress = false;
  const std::uint32_t now = clock_.TickMs();
  // Unsigned differences keep the arithmetic right across the tick's wrap-around.
  const bool paused = pressesMade_ % 2 == 1;
  if (paused) {
    // Stepping by FrameMs instead of jumping to now carries the remainder: a look 80 ms after
    // idleFrom_ counts two frames and leaves 12 ms towards the third.
    while (now - idleFrom_ >= FrameMs) {
      ++frame_;
      idleFrom_ += FrameMs;
    }
  }
  // Release comes before the press test, and releasedAt_ equal to now then fails restedEnough, so
  // one look cannot both release and press again.
  if (held_ && now - heldSince_ >= FrameMs) {
    held_ = false;
    releasedOnce_ = true;
    releasedAt_ = now;
  }
  const bool due = nextPress_ < pressFrames_.size() && pressFrames_[nextPress_] <= frame_;
  const bool restedEnough = !releasedOnce_ || now - releasedAt_ >= FrameMs;
  if (!held_ && due && restedEnough) {
    held_ = true;
    heldSince_ = now;
    ++nextPress_;
    ++pressesMade_;
    if (pressesMade_ % 2 == 1) idleFrom_ = now;
    if (startedPress) *startedPress = true;
  }
  return held_;
}

}  // namespace gfx
