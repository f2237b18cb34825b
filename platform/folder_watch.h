// Watching a data folder and every folder below it for files written, replaced or removed.
// Polled between frames: a poll never waits.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // Appends the paths changed since the last poll, relative to the watched folder with '/'
  // between folders, in the order seen; a path may come more than once. Folders made since
  // the start are watched from their creation, and the files already in them are reported.
  virtual void Poll(std::vector<std::string>& changed) = 0;
};

// Null with the reason in `error` when the folder cannot be watched, or when this system has
// no way to watch one.
std::unique_ptr<FolderWatch> StartFolderWatch(const std::filesystem::path& folder,
                                              std::string& error);

}  // namespace gfx
