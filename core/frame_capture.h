// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth frame, encoded on
// worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/frame_sinks.h"
#include "core/png_frame_queue.h"
#include "platform/gfx/bitmap.h"

// The status the viewer ends with once a capture has stopped, as after a failed recording.
constexpr int CaptureFailedStatus = 1;

class CaptureSink final : public FrameSink {
 public:
  // An `every` of 0 counts as 1.
  CaptureSink(std::string folder, std::uint32_t every);
  // Queues the frame for writing when its number is a multiple of `every`; the copy is made
  // before this returns, so the frame may change at once. The first frame that cannot be
  // written stops the capture, with one line to standard error giving the reason; the viewer
  // plays on and ends with CaptureFailedStatus.
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override;
  bool Stopped() const { return stopped_.load(); }
  // Returns once every frame queued so far is written. Safe from another thread, such as the
  // end of the process.
  void Finish();

 private:
  void OnFailure(const std::string& path, const std::string& reason);

  std::string folder_;
  std::uint32_t every_;
  std::atomic<bool> stopped_{false};  // set by whichever worker fails first
  PngFrameQueue queue_;               // last: its workers report until it is gone
};
