// Frame capture: file names by frame number, the PNG files written by a queue of workers.
#include "core/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

void ReportFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "korvane-map: cannot write %s: %s\n", path.c_str(), reason.c_str());
}

}  // namespace

CaptureSink::CaptureSink(std::string folder, std::uint32_t every)
    : folder_(std::move(folder)),
      every_(every == 0 ? 1 : every),
      queue_(PngFrameQueue::DefaultWorkers(), 0, ReportFailure) {}

void CaptureSink::OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) {
  const std::uint64_t k = info.frameNumber;
  if (k % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(k));
  queue_.Push(frame, (std::filesystem::path(folder_) / name).string());
}

void CaptureSink::Finish() { queue_.Drain(); }
