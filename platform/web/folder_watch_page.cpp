// The page's folder watch: a browser cannot watch a folder on disk, so the page's "Reload"
// button writes the chosen files again and names the ones whose bytes changed. The next poll
// reports them as a watcher would have.
#include <emscripten.h>

#include <utility>

#include "platform/folder_watch.h"

namespace gfx {
namespace {

class PageFolderWatch;
// The page reaches the one watch of its data folder through this.
PageFolderWatch* pageWatch = nullptr;

class PageFolderWatch final : public FolderWatch {
 public:
  PageFolderWatch() { pageWatch = this; }
  ~PageFolderWatch() override {
    if (pageWatch == this) pageWatch = nullptr;
  }
  PageFolderWatch(const PageFolderWatch&) = delete;
  PageFolderWatch& operator=(const PageFolderWatch&) = delete;

  void Add(std::string path) { changed_.push_back(std::move(path)); }

  void Poll(std::vector<std::string>& changed) override {
    for (std::string& path : changed_) changed.push_back(std::move(path));
    changed_.clear();
  }

 private:
  std::vector<std::string> changed_;
};

}  // namespace

std::unique_ptr<FolderWatch> StartFolderWatch(const std::filesystem::path&, std::string&) {
  return std::make_unique<PageFolderWatch>();
}

}  // namespace gfx

extern "C" {

// A path relative to the data folder, written again by the page with other bytes, made or
// removed. Nothing is kept while no viewer watches.
EMSCRIPTEN_KEEPALIVE void KorvaneFileChanged(const char* path) {
  if (gfx::pageWatch != nullptr) gfx::pageWatch->Add(path);
}

}  // extern "C"
