// Data files read through one non-blocking open and fstat; the system calls that atomic
// replaces go through (an exclusive temporary, fsync, close and rename).
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/posix/temporary_write.h"

namespace gfx {
namespace {

int CreateNew(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
long WriteSome(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

constexpr FileCalls PosixCalls = {CreateNew, WriteSome, ::fsync, ::close, ::rename, ::unlink};
std::atomic<const FileCalls*> installedCalls{&PosixCalls};

bool ProcessRunning(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

FileRead ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (path == nullptr) return FileRead::CannotOpen;
  // Non-blocking, so that a FIFO with no writer opens at once and is then refused by its kind.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? FileRead::NotRegular : FileRead::CannotOpen;
  struct stat info {};
  FileRead result = FileRead::Ok;
  if (::fstat(fd, &info) != 0) {
    result = FileRead::ReadFailed;
  } else if (!S_ISREG(info.st_mode)) {
    result = FileRead::NotRegular;
  } else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result = FileRead::TooLarge;
  } else {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (done != bytes.size()) result = FileRead::ReadFailed;
  }
  ::close(fd);
  if (result != FileRead::Ok) bytes.clear();
  return result;
}

const FileCalls& SystemFileCalls() { return PosixCalls; }

void InstallFileCalls(const FileCalls* calls) {
  installedCalls.store(calls != nullptr ? calls : &PosixCalls);
}

const FileCalls& InstalledFileCalls() { return *installedCalls.load(); }

bool IsOtherThanFile(const char* path) {
  struct stat existing {};
  return ::stat(path, &existing) == 0 && !S_ISREG(existing.st_mode);
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

int RemoveLeftoverTemporaries(const char* folder) {
  if (folder == nullptr) return 0;
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return 0;
  const std::string prefix = std::string(folder) + "/";
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const long owner = TemporaryOwner(entry->d_name);
    // A running writer's temporary is still in use, our own included.
    if (owner < 0 || ProcessRunning(owner)) continue;
    const std::string name = prefix + entry->d_name;
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(name.c_str()) == 0)
      ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace gfx
