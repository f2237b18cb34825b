// FrameWait.
#include "core/frame_pacing.h"

void FramePacing::FrameWait(std::uint32_t ms) {
  if (unpaced_) return;
  const std::uint32_t target = deadline_ + ms;
  const std::uint32_t now = clock_->TickMs();
  // Late when now is past the target, read modulo 2^32; a wait longer than ms can only come
  // from a deadline left far behind, which counts as late too.
  const std::uint32_t remaining = target - now;
  if (static_cast<std::int32_t>(now - target) > 0 || remaining > ms) {
    deadline_ = now;
    return;
  }
  deadline_ = target;
  clock_->SleepUntilTick(target);
}
