// A recorder that refuses every recording with the reason it was made with.
#pragma once

#include <string>
#include <utility>

#include "platform/video_recorder.h"

namespace gfx {

class UnavailableVideoRecorder final : public VideoRecorder {
 public:
  explicit UnavailableVideoRecorder(std::string reason) : reason_(std::move(reason)) {}
  std::string Open(const std::string&, const RecordingOptions&) override { return reason_; }
  std::string Push(const Bitmap&, std::int64_t) override { return {}; }
  std::string Finish() override { return {}; }

 private:
  std::string reason_;
};

}  // namespace gfx
