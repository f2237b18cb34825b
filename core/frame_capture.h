// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth present.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"

// An empty folder turns capturing off.
void SetFrameCapture(const std::string& folder, std::uint32_t every);
// Counts one present; writes the frame when the count is a multiple of `every`.
void CaptureFrame(const gfx::Bitmap& frame);
std::uint64_t PresentedFrames();
void ResetFrameCapture();
