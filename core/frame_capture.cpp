// Frame capture: file names by frame number, the PNG files written by a queue of workers.
#include "core/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/process_end.h"
#include "platform/utf8_path.h"

CaptureSink::CaptureSink(std::string folder, std::uint32_t every)
    : folder_(std::move(folder)),
      every_(every == 0 ? 1 : every),
      queue_(PngFrameQueue::DefaultWorkers(), 0,
             [this](const std::string& path, const std::string& reason) {
               OnFailure(path, reason);
             }) {}

// A folder that refused one frame refuses the next: one line, not one per frame. Frames
// already queued may fail after it and say nothing.
void CaptureSink::OnFailure(const std::string& path, const std::string& reason) {
  if (stopped_.exchange(true)) return;
  std::fprintf(stderr, "korvane-map: cannot write %s: %s; capture stopped\n", path.c_str(),
               reason.c_str());
  gfx::ProcessExitStatus() = CaptureFailedStatus;
}

void CaptureSink::OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) {
  const std::uint64_t k = info.frameNumber;
  if (stopped_.load() || k % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(k));
  queue_.Push(frame, gfx::Utf8FromPath(gfx::PathFromUtf8(folder_) / name));
}

void CaptureSink::Finish() { queue_.Drain(); }
