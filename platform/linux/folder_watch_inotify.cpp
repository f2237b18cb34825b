// The folder watcher on inotify: one watch per folder of the tree, read without blocking.
// Folders made or moved in later get their own watch as their creation is read.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>

#include "platform/folder_watch.h"

namespace gfx {
namespace {

constexpr std::uint32_t FolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                       IN_CREATE | IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr std::size_t EventBufferBytes = 64 * 1024;

std::string Joined(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + '/' + name;
}

class InotifyFolderWatch final : public FolderWatch {
 public:
  InotifyFolderWatch(int fd, std::filesystem::path root) : fd_(fd), root_(std::move(root)) {}
  ~InotifyFolderWatch() override { ::close(fd_); }
  InotifyFolderWatch(const InotifyFolderWatch&) = delete;
  InotifyFolderWatch& operator=(const InotifyFolderWatch&) = delete;

  // Watches the folder and, as far as they can be listed, the folders below it.
  bool WatchTree(const std::string& relative, std::string& error) {
    const std::filesystem::path folder = relative.empty() ? root_ : root_ / relative;
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), FolderEvents);
    if (wd < 0) {
      error = std::strerror(errno);
      return false;
    }
    folders_[wd] = relative;
    std::error_code listing;
    for (std::filesystem::directory_iterator it(folder, listing), end; !listing && it != end;
         it.increment(listing)) {
      std::error_code kind;
      if (it->is_directory(kind) && !it->is_symlink(kind)) {
        std::string ignored;
        WatchTree(Joined(relative, it->path().filename().c_str()), ignored);
      }
    }
    return true;
  }

  void Poll(std::vector<std::string>& changed) override {
    alignas(inotify_event) char buffer[EventBufferBytes];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) return;  // EAGAIN: nothing more for now
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        Handle(*event, changed);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  void Handle(const inotify_event& event, std::vector<std::string>& changed) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      changed.emplace_back();  // events were lost: the whole folder counts as changed
      return;
    }
    if ((event.mask & IN_IGNORED) != 0) {
      folders_.erase(event.wd);
      return;
    }
    const auto folder = folders_.find(event.wd);
    if (folder == folders_.end() || event.len == 0) return;
    const std::string path = Joined(folder->second, event.name);
    if ((event.mask & IN_ISDIR) != 0) {
      if ((event.mask & IN_MOVED_FROM) != 0) Forget(path);
      if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
        std::string ignored;
        WatchTree(path, ignored);
      }
    }
    changed.push_back(path);
  }

  // A folder moved elsewhere: its watches would go on reporting under the old name.
  void Forget(const std::string& path) {
    const std::string below = path + '/';
    for (auto it = folders_.begin(); it != folders_.end();) {
      if (it->second == path || it->second.compare(0, below.size(), below) == 0) {
        ::inotify_rm_watch(fd_, it->first);
        it = folders_.erase(it);
      } else {
        ++it;
      }
    }
  }

  int fd_;
  std::filesystem::path root_;
  std::map<int, std::string> folders_;  // watch descriptor -> folder relative to the root
};

}  // namespace

std::unique_ptr<FolderWatch> StartFolderWatch(const std::filesystem::path& folder,
                                              std::string& error) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  auto watch = std::make_unique<InotifyFolderWatch>(fd, folder.empty() ? "." : folder);
  if (!watch->WatchTree("", error)) return nullptr;
  return watch;
}

}  // namespace gfx
