// The recorder of builds without a video encoding library: every recording is refused.
#include "platform/unavailable_video_recorder.h"

namespace gfx {

std::unique_ptr<VideoRecorder> CreateVideoRecorder() {
  return std::make_unique<UnavailableVideoRecorder>("recording is not available in this build");
}

}  // namespace gfx
