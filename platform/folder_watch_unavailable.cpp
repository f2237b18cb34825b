// Systems without a folder watcher: the web page, which reloads through its "Reload" button
// instead.
#include "platform/folder_watch.h"

namespace gfx {

std::unique_ptr<FolderWatch> StartFolderWatch(const std::filesystem::path&, std::string& error) {
  error = "watching a folder is not available on this system";
  return nullptr;
}

}  // namespace gfx
