// Recording presented frames as a video file; the container and codec follow the file's
// extension. One backend per platform; the encoding runs on a thread of its own.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"

namespace gfx {

struct RecordingOptions {
  static constexpr int DefaultScale = 0;  // 2 for .mp4, 1 for the others
  static constexpr int MaxScale = 8;
  // Whole-pixel nearest-neighbour enlargement before encoding, 1..MaxScale.
  int scale = DefaultScale;
  // Pushed frames firstFrame..lastFrame (inclusive, counted from 0) are recorded.
  std::uint64_t firstFrame = 0;
  std::uint64_t lastFrame = std::numeric_limits<std::uint64_t>::max();
};

// Each failure is returned once, by whichever call first sees it; after a failure the
// recorder ignores further frames. Not safe for concurrent calls: callers serialise them.
class VideoRecorder {
 public:
  virtual ~VideoRecorder() = default;
  // Opens the file at once, so that a bad path is known before any frame. Empty on success.
  virtual std::string Open(const std::string& path, const RecordingOptions& options) = 0;
  // Queues a copy of the frame, shown timestampMs after the first recorded frame's stamp.
  // Waits while the queue is full. The last frame of the range finishes the file.
  virtual std::string Push(const Bitmap& frame, std::int64_t timestampMs) = 0;
  // Encodes what is queued and completes the file. Later calls do nothing.
  virtual std::string Finish() = 0;
};

std::unique_ptr<VideoRecorder> CreateVideoRecorder();

}  // namespace gfx
