// The recording sink: frames go to the recorder at their cadence stamps until it fails or
// the file is complete.
#include "core/recording_sink.h"

#include <utility>

RecordingSink::RecordingSink(std::unique_ptr<gfx::VideoRecorder> recorder, Report report)
    : recorder_(std::move(recorder)), report_(std::move(report)) {}

RecordingSink::~RecordingSink() { Finish(); }

void RecordingSink::Open(const std::string& path, const gfx::RecordingOptions& options) {
  std::lock_guard lock(mutex_);
  recording_ = true;
  Check(recorder_->Open(path, options));
}

void RecordingSink::OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) {
  std::lock_guard lock(mutex_);
  if (!recording_) return;
  Check(recorder_->Push(frame, CadenceTimestampMs(info.frameNumber)));
}

void RecordingSink::Finish() {
  std::lock_guard lock(mutex_);
  if (!recording_) return;
  recording_ = false;
  Check(recorder_->Finish());
}

void RecordingSink::Check(const std::string& reason) {
  if (reason.empty()) return;
  failed_ = true;
  report_("korvane-map: recording failed: " + reason);
  // The recorder drops the rest after its first failure; finishing it now removes the
  // partial file, since the process may end without running any destructor.
  if (recording_) {
    recording_ = false;
    recorder_->Finish();
  }
}
