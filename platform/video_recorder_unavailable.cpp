// The recorder of builds without a video encoding library: every recording is refused.
#include "platform/video_recorder.h"

namespace gfx {
namespace {

class UnavailableVideoRecorder final : public VideoRecorder {
 public:
  std::string Open(const std::string&, const RecordingOptions&) override {
    return "recording is not available in this build";
  }
  std::string Push(const Bitmap&, std::int64_t) override { return {}; }
  std::string Finish() override { return {}; }
};

}  // namespace

std::unique_ptr<VideoRecorder> CreateVideoRecorder() {
  return std::make_unique<UnavailableVideoRecorder>();
}

}  // namespace gfx
