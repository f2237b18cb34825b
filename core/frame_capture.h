// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth frame, encoded on
// worker threads.
#pragma once

#include <cstdint>
#include <string>

#include "core/frame_sinks.h"
#include "core/png_frame_queue.h"
#include "platform/gfx/bitmap.h"

class CaptureSink final : public FrameSink {
 public:
  // An `every` of 0 counts as 1.
  CaptureSink(std::string folder, std::uint32_t every);
  // Queues the frame for writing when its number is a multiple of `every`; the copy is made
  // before this returns, so the frame may change at once.
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override;
  // Returns once every frame queued so far is written. Safe from another thread, such as the
  // end of the process.
  void Finish();

 private:
  std::string folder_;
  std::uint32_t every_;
  PngFrameQueue queue_;
};
