// Frame capture: every Nth presented frame as a numbered PNG file.
#include "core/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/png_writer.h"
#include "platform/process_end.h"

CaptureSink::CaptureSink(std::string folder, std::uint32_t every)
    : folder_(std::move(folder)), every_(every == 0 ? 1 : every) {}

void CaptureSink::OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) {
  const std::uint64_t k = info.frameNumber;
  if (stopped_ || k % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(k));
  const std::string path = (std::filesystem::path(folder_) / name).string();
  std::error_code error;
  if (gfx::WritePng(frame, path, &error)) return;
  // A folder that refused one frame refuses the next: one line, not one per frame.
  stopped_ = true;
  std::fprintf(stderr, "korvane-map: cannot write %s: %s; capture stopped\n", path.c_str(),
               error ? error.message().c_str() : "unknown error");
  gfx::SetProcessEndStatus(CaptureFailedStatus);
}
