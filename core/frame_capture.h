// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth frame.
#pragma once

#include <cstdint>
#include <string>

#include "core/frame_sinks.h"
#include "platform/gfx/bitmap.h"

// The status the viewer ends with once a capture has stopped.
constexpr int CaptureFailedStatus = 3;

class CaptureSink final : public FrameSink {
 public:
  // An `every` of 0 counts as 1.
  CaptureSink(std::string folder, std::uint32_t every);
  // Writes the frame when its number is a multiple of `every`. The first frame that cannot
  // be written stops the capture, with one line to standard error giving the reason; the
  // viewer plays on and ends with CaptureFailedStatus.
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override;
  bool Stopped() const { return stopped_; }

 private:
  std::string folder_;
  std::uint32_t every_;
  bool stopped_ = false;
};
