// Finding and loading our modules beside the platform library.
#include "platform/linux/module_beside.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace gfx {
namespace {

// The folder of the shared object that holds this function.
std::string OwnFolder(std::string& error) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) {
    error = "the platform library's folder is unknown";
    return {};
  }
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, failure);
  if (failure) {
    error = "the platform library's folder is unknown: " + failure.message();
    return {};
  }
  return self.parent_path().string();
}

ModuleEntry Load(const char* file, const char* entry) {
  ModuleEntry loaded;
  const std::string folder = OwnFolder(loaded.error);
  if (folder.empty()) return loaded;
  const std::string path = (std::filesystem::path(folder) / file).string();
  // Never closed: the module's threads and its libraries' state live until the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    loaded.error = dlerror();
    return loaded;
  }
  loaded.function = dlsym(handle, entry);
  if (loaded.function == nullptr) loaded.error = dlerror();
  return loaded;
}

}  // namespace

ModuleEntry LoadModuleEntry(const char* file, const char* entry) {
  static std::mutex lock;
  static std::map<std::string, ModuleEntry> loaded;
  std::lock_guard hold(lock);
  const std::string key = std::string(file) + '\n' + entry;
  auto found = loaded.find(key);
  if (found == loaded.end()) found = loaded.emplace(key, Load(file, entry)).first;
  return found->second;
}

}  // namespace gfx
