// Scripted Escape presses for the headless window, so that a pause runs end to end
// without a keyboard. The rule, as --help can state it:
//
//   --escape-at K1,K2,...  Press Escape once K frames have been shown. Frames count from 0,
//   one per presented frame; while paused (after an odd number of presses) one more frame
//   counts for every 34 ms without a present. Each press is held for 34 ms and is followed
//   by at least 34 ms released. Example: --escape-at 100,130 pauses at frame 100 and resumes
//   about one second later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace gfx {

class EscapeSchedule {
 public:
  static constexpr std::uint32_t FrameMs = 34;  // one frame's time; also the hold and the gap

  // Frame numbers in any order; repeats make repeated presses.
  EscapeSchedule(std::vector<std::uint64_t> pressFrames, Clock& clock);

  void Reset();
  void OnPresent();
  // Whether the scripted key is down now. A press goes down at the first look once its
  // frame has come, so a poll once per frame never misses it; `startedPress` tells that
  // this look put it down.
  bool IsDown(bool* startedPress = nullptr);

  std::uint64_t Frame() const { return frame_; }
  // Paused, with no press left to resume.
  bool PausedForGood() const {
    return pressesMade_ % 2 == 1 && nextPress_ >= pressFrames_.size();
  }

 private:
  std::vector<std::uint64_t> pressFrames_;
  Clock& clock_;
  std::size_t nextPress_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t pressesMade_ = 0;
  bool held_ = false;
  bool releasedOnce_ = false;
  std::uint32_t heldSince_ = 0;
  std::uint32_t releasedAt_ = 0;
  std::uint32_t idleFrom_ = 0;
};

}  // namespace gfx
