// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth frame.
#pragma once

#include <cstdint>
#include <string>

#include "core/frame_sinks.h"
#include "platform/gfx/bitmap.h"

class CaptureSink final : public FrameSink {
 public:
  // An `every` of 0 counts as 1.
  CaptureSink(std::string folder, std::uint32_t every);
  // Writes the frame when its number is a multiple of `every`.
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override;

 private:
  std::string folder_;
  std::uint32_t every_;
};

// 8-bit RGB PNG of the whole bitmap; false when the file cannot be written.
bool WritePng(const gfx::Bitmap& image, const std::string& path);
