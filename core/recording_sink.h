// Recording the composed frames as a video file: one more sink of the frame pipeline, after
// present and capture. The frames are stamped with the playback's cadence, not the clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/frame_sinks.h"
#include "core/playback_controller.h"
#include "platform/video_recorder.h"

// When the nth frame of a playback is shown: 34, 34, 33 ms, three frames per 101 ms exactly.
constexpr std::int64_t CadenceTimestampMs(std::uint64_t frame) {
  return static_cast<std::int64_t>((frame / 3) * (2 * FrameMs + ShortFrameMs) +
                                   (frame % 3) * FrameMs);
}

class RecordingSink final : public FrameSink {
 public:
  // Each failure goes to `report` once, as one line of text.
  using Report = std::function<void(const std::string& line)>;
  RecordingSink(std::unique_ptr<gfx::VideoRecorder> recorder, Report report);
  ~RecordingSink() override;

  // Opens the file before the first frame, so that a bad path is told at once.
  void Open(const std::string& path, const gfx::RecordingOptions& options);
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override;
  // Completes the file; later frames are dropped. Safe from another thread while a frame is
  // handed on: the window may close, and end the process, in the middle of one.
  void Finish();
  // Whether any part of the recording failed; the viewer's exit status says so at the end.
  bool Failed() const { return failed_.load(); }

 private:
  void Check(const std::string& reason);

  std::mutex mutex_;  // one call into the recorder at a time
  std::unique_ptr<gfx::VideoRecorder> recorder_;
  Report report_;
  bool recording_ = false;
  std::atomic<bool> failed_{false};
};
