// Handing frames on, and presenting them.
#include "core/frame_sinks.h"

#include <utility>

FrameSink& FramePipeline::Add(std::unique_ptr<FrameSink> sink) {
  sinks_.push_back(std::move(sink));
  return *sinks_.back();
}

void FramePipeline::Hand(std::int32_t area, std::int32_t row, int subStep,
                         const gfx::Bitmap& frame) {
  const FrameInfo info{area, row, subStep, frames_.fetch_add(1, std::memory_order_relaxed)};
  for (const std::unique_ptr<FrameSink>& sink : sinks_) sink->OnFrame(info, frame);
}

void PresentSink::OnFrame(const FrameInfo&, const gfx::Bitmap&) {
  frameBuffer_.Put(0, 0, gfx::RopSrcCopy);
}
