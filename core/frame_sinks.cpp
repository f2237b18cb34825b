// Handing frames on, and presenting them.
#include "core/frame_sinks.h"

#include <utility>

#include "core/overlays.h"

// Passes each composed frame through the sinks on the caller's thread, and shows it in the window
// with or without an overlay. The pipeline owns its sinks, so a reference from Add stays good
// while the pipeline lives, even as more are added.
FrameSink& FramePipeline::Add(std::unique_ptr<FrameSink> sink) {
  sinks_.push_back(std::move(sink));
  return *sinks_.back();
}

void FramePipeline::Hand(std::int32_t area, std::int32_t row, int subStep,
                         const gfx::Bitmap& frame) {
  // fetch_add gives the count before the increase, so the first frame is 0.
  const FrameInfo info{area, row, subStep, frames_.fetch_add(1, std::memory_order_relaxed)};
  for (const std::unique_ptr<FrameSink>& sink : sinks_) sink->OnFrame(info, frame);
}

void PresentSink::OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) {
  last_ = info;
  presented_ = true;
  overlaid_ = overlay_ != nullptr && overlay_->Active();
  if (!overlaid_) {
    frameBuffer_.Put(0, 0, gfx::RopSrcCopy);
    return;
  }
  if (composite_.Window() != frameBuffer_.Window()) composite_.BindToWindow(frameBuffer_.Window());
  if (composite_.Bitmap() == nullptr) composite_.SetImage(std::make_unique<gfx::Bitmap>(frame));
  else *composite_.Bitmap() = frame;
  overlay_->Draw(*composite_.Bitmap(), info);
  composite_.Put(0, 0, gfx::RopSrcCopy);
}

void PresentSink::Repaint() {
  // overlaid_ covers an overlay just switched off: the plain frame must replace it on the window.
  const bool wanted = overlaid_ || (overlay_ != nullptr && overlay_->Active());
  if (wanted && presented_ && frameBuffer_.Bitmap() != nullptr)
    OnFrame(last_, *frameBuffer_.Bitmap());
}
