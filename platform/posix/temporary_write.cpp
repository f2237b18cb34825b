// The temporary-file write that the POSIX and Windows file services share.
#include "platform/posix/temporary_write.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>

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

AtomicWriteResult WriteThroughTemporary(const FileCalls& calls, const char* path, long pid,
                                        std::span<const std::span<const std::uint8_t>> parts) {
  static std::atomic<unsigned> serial{0};
  AtomicWriteResult result;
  const std::string target = path;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < TemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(target, pid, serial.fetch_add(1));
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

}  // namespace gfx
