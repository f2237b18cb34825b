// Frame capture: every Nth presented frame as a PNG file, encoded on worker threads.
#include "core/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/png_frame_queue.h"

namespace {

std::string captureFolder;
std::uint32_t captureEvery = 1;
std::uint64_t presented = 0;
std::unique_ptr<PngFrameQueue> queue;

void ReportFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "korvane-map: cannot write %s: %s\n", path.c_str(), reason.c_str());
}

}  // namespace

void SetFrameCapture(const std::string& folder, std::uint32_t every) {
  queue.reset();
  captureFolder = folder;
  captureEvery = every == 0 ? 1 : every;
  if (!captureFolder.empty())
    queue = std::make_unique<PngFrameQueue>(PngFrameQueue::DefaultWorkers(), 0, ReportFailure);
}

void CaptureFrame(const gfx::Bitmap& frame) {
  const std::uint64_t k = presented++;
  if (captureFolder.empty() || k % captureEvery != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(k));
  const std::string path = (std::filesystem::path(captureFolder) / name).string();
  queue->Push(frame, path);
}

void FinishFrameCapture() {
  if (queue) queue->Drain();
}

std::uint64_t PresentedFrames() { return presented; }

void ResetFrameCapture() {
  queue.reset();
  captureFolder.clear();
  captureEvery = 1;
  presented = 0;
}
