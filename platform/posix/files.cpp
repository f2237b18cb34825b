// Data files read through one non-blocking open and fstat; atomic replaces through an
// exclusive temporary, fsync, close and rename, alone or in batches that sync side by side.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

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

namespace {

// Past this many open temporaries a batch syncs them at once, so that it never runs out of
// file descriptors; their renames still wait for the commit.
constexpr std::size_t MostOpenTemporaries = 256;
constexpr std::size_t MostSyncThreads = 32;

// Creates the temporary for `path` and writes `parts` into it. On success `fd` is the open
// temporary; on failure nothing is left behind.
AtomicWriteResult WriteTemporary(const FileCalls& calls, const char* path,
                                 std::span<const std::span<const std::uint8_t>> parts,
                                 std::string& temporary, int& fd) {
  static std::atomic<unsigned> serial{0};
  AtomicWriteResult result;
  fd = -1;
  struct stat existing {};
  // Something other than a file under the target's name is left alone, unopened.
  if (path == nullptr || (::stat(path, &existing) == 0 && !S_ISREG(existing.st_mode))) {
    result.step = AtomicWriteStep::Create;
    return result;
  }
  const std::string target = path;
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
      fd = -1;
      result.step = AtomicWriteStep::Write;
      result.failedPart = i;
      return result;
    }
  }
  return result;
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const char* path,
                                      std::span<const std::span<const std::uint8_t>> parts) {
  const FileCalls& calls = *installedCalls.load();
  std::string temporary;
  int fd = -1;
  AtomicWriteResult result = WriteTemporary(calls, path, parts, temporary, fd);
  if (result.step != AtomicWriteStep::Done) return result;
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

AtomicWriteBatch::~AtomicWriteBatch() {
  const FileCalls& calls = *installedCalls.load();
  for (const Staged& file : staged_) {
    if (file.fd >= 0) calls.close(file.fd);
    calls.remove(file.temporary.c_str());
  }
}

AtomicWriteResult AtomicWriteBatch::Stage(const char* path,
                                          std::span<const std::span<const std::uint8_t>> parts) {
  const FileCalls& calls = *installedCalls.load();
  Staged file;
  const AtomicWriteResult result = WriteTemporary(calls, path, parts, file.temporary, file.fd);
  if (result.step != AtomicWriteStep::Done) return result;
  file.target = path;
  staged_.push_back(std::move(file));
  std::size_t open = 0;
  for (const Staged& each : staged_) open += each.fd >= 0;
  if (open >= MostOpenTemporaries) SyncOpen();
  return result;
}

void AtomicWriteBatch::SyncOpen() {
  const FileCalls& calls = *installedCalls.load();
  std::vector<Staged*> open;
  for (Staged& file : staged_)
    if (file.fd >= 0) open.push_back(&file);
  // Each thread syncs every n-th file; a sync that waits on the disk does not hold up the rest.
  if (open.empty()) return;
  const std::size_t threadCount = std::min(open.size(), MostSyncThreads);
  std::vector<int> results(open.size(), 0);
  auto syncShare = [&](std::size_t first) {
    for (std::size_t i = first; i < open.size(); i += threadCount) results[i] = calls.sync(open[i]->fd);
  };
  std::vector<std::thread> threads;
  try {
    for (std::size_t t = 1; t < threadCount; ++t) threads.emplace_back(syncShare, t);
  } catch (const std::system_error&) {
  }
  // This thread takes the first share and those of threads that could not start.
  syncShare(0);
  for (std::size_t t = threads.size() + 1; t < threadCount; ++t) syncShare(t);
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < open.size(); ++i) {
    const bool closed = calls.close(open[i]->fd) == 0;
    open[i]->fd = -1;
    open[i]->durable = results[i] == 0 && closed;
  }
}

std::vector<AtomicWriteBatch::Outcome> AtomicWriteBatch::Commit() {
  SyncOpen();
  const FileCalls& calls = *installedCalls.load();
  std::vector<Outcome> outcomes;
  outcomes.reserve(staged_.size());
  for (const Staged& file : staged_) {
    AtomicWriteStep step = AtomicWriteStep::Done;
    if (!file.durable) {
      step = AtomicWriteStep::Finish;
    } else if (calls.rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      step = AtomicWriteStep::Replace;
    }
    if (step != AtomicWriteStep::Done) calls.remove(file.temporary.c_str());
    outcomes.push_back({file.target, step});
  }
  staged_.clear();
  return outcomes;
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
