// Pause, pacing and the playback keys between frames: the playback consults the controller
// after each frame and never waits inside one. Frame steps, skips and leaving an area are
// requests the playback takes; speed and overlays are the controller's own state.
#pragma once

#include <cstdint>
#include <string>

#include "core/frame_pacing.h"
#include "core/playback_keys.h"

inline constexpr std::uint32_t FrameMs = 34;
inline constexpr std::uint32_t ShortFrameMs = 33;  // every third frame: 101 ms per three

// What the window shows over the frames, never drawn into them.
struct OverlaySettings {
  bool status = false;
  bool grid = false;
  bool objects = false;
  bool help = false;
};

class PlaybackController {
 public:
  // Without a key the playback never pauses; without keys nothing else is asked for.
  PlaybackController(gfx::Clock& clock, EscapeKey* escape, bool unpaced,
                     PlaybackKeys* keys = nullptr)
      : pacing_(clock, unpaced), escape_(escape), keys_(keys) {}

  // An area starts with the first of its 34, 34, 33 ms slots, unpaused and with no request
  // left over from the last one; speed and overlays carry on.
  void StartArea();
  // After a frame has been handed on: the keys are read, a pause starts when Escape is down;
  // otherwise the frame waits out its slot at the current speed.
  void EndFrame();
  // One poll of the pause, 1 ms apart: it waits for Escape's release, a second press and its
  // release; then the paused frame waits out its slot. Keys are read on every poll.
  void PollPause();
  bool Paused() const { return pause_ != Pause::Off; }

  // Starts a pause when Escape is down; false otherwise.
  bool CheckPause();
  void FrameWait(std::uint32_t ms) { pacing_.FrameWait(ms); }
  std::uint32_t FrameDeadline() const { return pacing_.FrameDeadline(); }

  // Requests, each true once per key press.
  bool TakeStep();  // only while paused
  bool TakeSkip();
  bool TakeLeave();
  bool TakeScreenshot();
  // Drops the pending key of the key that left the area.
  void ForgetLeaveKey();

  // Speeds from 1/4 to 8 and unlimited, as a fraction; unlimited is 0/1.
  static constexpr int SpeedCount = 7;
  static constexpr int NormalSpeed = 2;
  int SpeedIndex() const { return speed_; }
  void SetSpeedIndex(int index);
  void NoteChange() { overlayChanged_ = true; }
  std::string SpeedText() const;

  OverlaySettings overlays;
  // Whether the overlays or what the status line shows changed since the last call: a paused
  // picture is then shown again.
  bool TakeOverlayChange();
  // A short note for the status line, such as the screenshot's name.
  std::string notice;
  // The last AREA= answer was outside 1..16: with the status line on, the next prompt says so.
  bool lastAnswerRefused = false;

  // Reads every key pressed since the last call.
  void ReadKeys();

 private:
  enum class Pause {
    Off,
    Held,      // the press that paused is still down
    Released,  // waiting for the second press
    Resuming,  // the second press is down; the playback goes on at its release
  };

  bool EscapeDown() const { return escape_ != nullptr && escape_->IsDown(); }
  void Apply(gfx::ViewerKey key);
  void FinishFrame();

  FramePacing pacing_;
  EscapeKey* escape_;
  PlaybackKeys* keys_;
  Pause pause_ = Pause::Off;
  int cadencePhase_ = 0;
  int speed_ = NormalSpeed;
  std::uint32_t owedMs_ = 0;  // remainder of the scaled slots, in 1/speed ms
  int steps_ = 0;
  bool skip_ = false;
  bool leave_ = false;
  bool screenshot_ = false;
  bool overlayChanged_ = false;
};
