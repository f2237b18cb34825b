// The recorder from korvane-recorder.so, loaded on first use: FFmpeg's libraries would
// otherwise add their load time to every start.
#include "platform/linux/module_beside.h"
#include "platform/linux/recorder_module.h"
#include "platform/unavailable_video_recorder.h"

namespace gfx {

std::unique_ptr<VideoRecorder> CreateVideoRecorder() {
  const ModuleEntry module = LoadModuleEntry(RecorderModuleFile, RecorderModuleEntry);
  if (module.function == nullptr) {
    return std::make_unique<UnavailableVideoRecorder>("recording is not available: " + module.error);
  }
  using CreateFunction = VideoRecorder* (*)();
  return std::unique_ptr<VideoRecorder>(reinterpret_cast<CreateFunction>(module.function)());
}

}  // namespace gfx
