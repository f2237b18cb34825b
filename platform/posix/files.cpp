// Data files read through one non-blocking open and fstat; atomic replaces through an
// exclusive temporary, fsync, close and rename.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/posix/fd_writing.h"

namespace gfx {
namespace {

constexpr std::string_view TemporaryMark = ".korvane-tmp-";
constexpr int TemporaryNameAttempts = 16;

int CreateNew(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
long WriteSome(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

constexpr FileCalls PosixCalls = {CreateNew, WriteSome, ::fsync, ::close, ::rename, ::unlink};
std::atomic<const FileCalls*> installedCalls{&PosixCalls};

// Digits only, at least one; the value in `out`.
bool ParseDigits(std::string_view text, long& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// "<target>.korvane-tmp-<pid>-<n>": the pid of its writer, or -1 for any other name.
long TemporaryOwner(std::string_view name) {
  const std::size_t mark = name.rfind(TemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return -1;
  const std::string_view rest = name.substr(mark + TemporaryMark.size());
  const std::size_t dash = rest.find('-');
  long pid = 0, serial = 0;
  if (dash == std::string_view::npos || !ParseDigits(rest.substr(0, dash), pid) ||
      !ParseDigits(rest.substr(dash + 1), serial) || pid <= 0)
    return -1;
  return pid;
}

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

std::string TemporaryNameFor(const std::string& target, long pid, unsigned serial) {
  return target + std::string(TemporaryMark) + std::to_string(pid) + "-" + std::to_string(serial);
}

AtomicWriteResult WriteFileAtomically(const char* path,
                                      std::span<const std::span<const std::uint8_t>> parts) {
  static std::atomic<unsigned> serial{0};
  const FileCalls& calls = *installedCalls.load();
  AtomicWriteResult result;
  struct stat existing {};
  // Something other than a file under the target's name is left alone, unopened.
  if (path == nullptr || (::stat(path, &existing) == 0 && !S_ISREG(existing.st_mode))) {
    result.step = AtomicWriteStep::Create;
    return result;
  }
  const std::string target = path;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < TemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(target, static_cast<long>(::getpid()), serial.fetch_add(1));
    fd = calls.createNew(temporary.c_str());
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    result.step = AtomicWriteStep::Create;
    return result;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!WriteAll(fd, parts[i].data(), parts[i].size(), calls.write)) {
      calls.close(fd);
      calls.remove(temporary.c_str());
      result.step = AtomicWriteStep::Write;
      result.failedPart = i;
      return result;
    }
  }
  // Data that may not have reached the disk is not put in place of a good file.
  const bool synced = calls.sync(fd) == 0;
  const bool closed = calls.close(fd) == 0;
  if (!synced || !closed) {
    calls.remove(temporary.c_str());
    result.step = AtomicWriteStep::Finish;
    return result;
  }
  if (calls.rename(temporary.c_str(), path) != 0) {
    calls.remove(temporary.c_str());
    result.step = AtomicWriteStep::Replace;
  }
  return result;
}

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
