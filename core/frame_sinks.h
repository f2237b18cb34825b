// The frame pipeline: each composed frame is handed to a list of sinks in order (present to
// the window first, then capture, and whatever else is added: recording, export).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "surface/surface.h"

struct FrameInfo {
  std::int32_t area = 0;
  std::int32_t row = 0;
  int subStep = 0;
  std::uint64_t frameNumber = 0;  // counted over every frame handed on, from 0
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) = 0;
};

class FramePipeline {
 public:
  // Sinks receive frames in the order they were added.
  FrameSink& Add(std::unique_ptr<FrameSink> sink);
  // Numbers the frame and hands it to every sink.
  void Hand(std::int32_t area, std::int32_t row, int subStep, const gfx::Bitmap& frame);
  // May be read from another thread, e.g. by a summary at the end of the process.
  std::uint64_t FramesHanded() const { return frames_.load(std::memory_order_relaxed); }

 private:
  std::vector<std::unique_ptr<FrameSink>> sinks_;
  std::atomic<std::uint64_t> frames_{0};
};

class FrameOverlay;

// Puts the frame buffer at the window's client origin, which also draws it onto the window's
// back buffer since the buffer is bound. With an active overlay, a copy of the frame with the
// overlay on it goes to the window instead.
class PresentSink final : public FrameSink {
 public:
  explicit PresentSink(Surface& frameBuffer) : frameBuffer_(frameBuffer) {}
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override;
  void SetOverlay(FrameOverlay* overlay) { overlay_ = overlay; }
  // The last frame again, as the overlays now stand: for a change while paused. Nothing when
  // no overlay is on or was on at the last present.
  void Repaint();

 private:
  Surface& frameBuffer_;
  FrameOverlay* overlay_ = nullptr;
  Surface composite_;
  FrameInfo last_;
  bool presented_ = false;
  bool overlaid_ = false;  // the window shows an overlay
};
