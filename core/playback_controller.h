// Pause and pacing between frames: the playback consults the controller after each frame and
// never waits inside one. Frame stepping, speeds or leaving an area become further states and
// inputs here, while a playback step stays one frame or one poll.
#pragma once

#include <cstdint>

#include "core/frame_pacing.h"

inline constexpr std::uint32_t FrameMs = 34;
inline constexpr std::uint32_t ShortFrameMs = 33;  // every third frame: 101 ms per three

class PlaybackController {
 public:
  // Without a key the playback never pauses.
  PlaybackController(gfx::Clock& clock, EscapeKey* escape, bool unpaced)
      : pacing_(clock, unpaced), escape_(escape) {}

  // An area starts with the first of its 34, 34, 33 ms slots.
  void StartArea() { cadencePhase_ = 0; }
  // After a frame has been handed on: a pause starts when Escape is down; otherwise the frame
  // waits out its slot.
  void EndFrame();
  // One poll of the pause, 1 ms apart: it waits for Escape's release, a second press and its
  // release; then the paused frame waits out its slot.
  void PollPause();
  bool Paused() const { return pause_ != Pause::Off; }

  // Starts a pause when Escape is down; false otherwise.
  bool CheckPause();
  void FrameWait(std::uint32_t ms) { pacing_.FrameWait(ms); }
  std::uint32_t FrameDeadline() const { return pacing_.FrameDeadline(); }

 private:
  enum class Pause {
    Off,
    Held,      // the press that paused is still down
    Released,  // waiting for the second press
    Resuming,  // the second press is down; the playback goes on at its release
  };

  bool EscapeDown() const { return escape_ != nullptr && escape_->IsDown(); }
  void FinishFrame();

  FramePacing pacing_;
  EscapeKey* escape_;
  Pause pause_ = Pause::Off;
  int cadencePhase_ = 0;
};
