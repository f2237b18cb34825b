// Writing presented frames as PNG files: DIR/frame-NNNNNN.png for every Nth present.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/bitmap.h"

// An empty folder turns capturing off.
void SetFrameCapture(const std::string& folder, std::uint32_t every);
// Counts one present; writes the frame when the count is a multiple of `every`.
void CaptureFrame(const gfx::Bitmap& frame);
std::uint64_t PresentedFrames();
void ResetFrameCapture();

// 8-bit RGB PNG of the whole bitmap; false when the file cannot be written.
bool WritePng(const gfx::Bitmap& image, const std::string& path);
