// Frame capture: every Nth presented frame as a numbered PNG file.
#include "core/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

std::string captureFolder;
std::uint32_t captureEvery = 1;
std::uint64_t presented = 0;

}  // namespace

void SetFrameCapture(const std::string& folder, std::uint32_t every) {
  captureFolder = folder;
  captureEvery = every == 0 ? 1 : every;
}

void CaptureFrame(const gfx::Bitmap& frame) {
  const std::uint64_t k = presented++;
  if (captureFolder.empty() || k % captureEvery != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(k));
  const std::string path = (std::filesystem::path(captureFolder) / name).string();
  if (!WritePng(frame, path)) std::fprintf(stderr, "korvane-map: cannot write %s\n", path.c_str());
}

std::uint64_t PresentedFrames() { return presented; }

void ResetFrameCapture() {
  captureFolder.clear();
  captureEvery = 1;
  presented = 0;
}
