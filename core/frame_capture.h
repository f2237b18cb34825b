// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth present.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"

// An empty folder turns capturing off.
void SetFrameCapture(const std::string& folder, std::uint32_t every);
// Counts one present; queues the frame for writing when the count is a multiple of `every`.
void CaptureFrame(const gfx::Bitmap& frame);
// Returns once every queued frame is written.
void FinishFrameCapture();
std::uint64_t PresentedFrames();
void ResetFrameCapture();
