// Reading a recording back frame by frame, for the checks that compare it with what was
// recorded. Built on Linux only, beside the FFmpeg recorder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"

namespace gfx {

struct RecordedFrame {
  Bitmap image;  // COLORREF pixels at the recorded size
  std::int64_t timestampMs = 0;
};

// Decodes every frame of the file's video stream in order, handing each on as it comes, so
// that a long recording is never held whole. Empty on success, else the reason.
std::string ReadRecording(const std::string& path,
                          const std::function<void(RecordedFrame&& frame)>& onFrame);
// The same, collecting the frames: for short recordings.
std::string ReadRecording(const std::string& path, std::vector<RecordedFrame>& frames);

}  // namespace gfx
