// The recorder linked in rather than loaded, so that ThreadSanitizer instruments its code.
#include "platform/linux/recorder_module.h"

namespace gfx {

std::unique_ptr<VideoRecorder> CreateVideoRecorder() {
  return std::unique_ptr<VideoRecorder>(korvane_create_video_recorder());
}

}  // namespace gfx
