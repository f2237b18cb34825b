// The atomic replace that the POSIX and Windows file services share: temporaries named for
// their writer, written whole through the installed calls, made durable and renamed over their
// targets, alone or in batches that sync side by side.
#include "platform/posix/temporary_write.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/posix/fd_writing.h"

namespace gfx {
namespace {

constexpr std::string_view TemporaryMark = ".korvane-tmp-";
constexpr int TemporaryNameAttempts = 16;

// Digits only, at least one; the value in `out`.
bool ParseDigits(std::string_view text, long& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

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
  // Something other than a file under the target's name is left alone, unopened.
  if (path == nullptr || IsOtherThanFile(path)) {
    result.step = AtomicWriteStep::Create;
    return result;
  }
  const std::string target = path;
  for (int attempt = 0; attempt < TemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(target, CurrentProcessId(), serial.fetch_add(1));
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
  const FileCalls& calls = InstalledFileCalls();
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
  const FileCalls& calls = InstalledFileCalls();
  for (const Staged& file : staged_) {
    if (file.fd >= 0) calls.close(file.fd);
    calls.remove(file.temporary.c_str());
  }
}

AtomicWriteResult AtomicWriteBatch::Stage(const char* path,
                                          std::span<const std::span<const std::uint8_t>> parts) {
  const FileCalls& calls = InstalledFileCalls();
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
  const FileCalls& calls = InstalledFileCalls();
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
  const FileCalls& calls = InstalledFileCalls();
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

}  // namespace gfx
