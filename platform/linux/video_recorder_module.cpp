// The recorder from korvane-recorder.so beside the executable, loaded on first use: FFmpeg's
// libraries would otherwise add their load time to every start.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/linux/recorder_module.h"
#include "platform/unavailable_video_recorder.h"

namespace gfx {
namespace {

using CreateFunction = VideoRecorder* (*)();

struct LoadedModule {
  CreateFunction create = nullptr;
  std::string error;
};

LoadedModule Load() {
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) return {nullptr, "the program's own folder is unknown: " + failure.message()};
  const std::string path = (self.parent_path() / RecorderModuleFile).string();
  // Never closed: the module's encoder threads and FFmpeg's state live until the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, dlerror()};
  auto create = reinterpret_cast<CreateFunction>(dlsym(handle, RecorderModuleEntry));
  if (create == nullptr) return {nullptr, dlerror()};
  return {create, {}};
}

}  // namespace

std::unique_ptr<VideoRecorder> CreateVideoRecorder() {
  static std::once_flag once;
  static LoadedModule module;
  std::call_once(once, [] { module = Load(); });
  if (module.create == nullptr) {
    return std::make_unique<UnavailableVideoRecorder>("recording is not available: " + module.error);
  }
  return std::unique_ptr<VideoRecorder>(module.create());
}

}  // namespace gfx
