// Data files and atomic replaces on Windows. Paths are UTF-8 and go to the wide API: the
// narrow one reads them in the ANSI code page, which breaks on non-ASCII folders. Files are
// opened in binary mode; a replace is MoveFileExW over the target, written through.
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <string_view>

#include "platform/posix/temporary_write.h"
#include "platform/win32/wide_text.h"

namespace gfx {
namespace {

int CreateNew(const char* path) {
  return _wopen(WideFromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const void* data, std::size_t size) {
  // _write takes an unsigned int count; WriteAll calls again for the rest.
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _write(fd, data, chunk);
}
int Sync(int fd) { return _commit(fd); }
int Close(int fd) { return _close(fd); }
int Replace(const char* from, const char* to) {
  return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : -1;
}
int Remove(const char* path) { return DeleteFileW(WideFromUtf8(path).c_str()) ? 0 : -1; }

constexpr FileCalls WindowsCalls = {CreateNew, WriteSome, Sync, Close, Replace, Remove};
std::atomic<const FileCalls*> installedCalls{&WindowsCalls};

bool ProcessRunning(long pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// What stands under the name: nothing, a regular file, or something else.
enum class Entry { None, File, Other };

Entry EntryAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Entry::None;
  const DWORD notFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
  return (attributes & notFile) != 0 ? Entry::Other : Entry::File;
}

}  // namespace

FileRead ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (path == nullptr) return FileRead::CannotOpen;
  // Opening a pipe or a device could wait or have side effects: only files are opened.
  const std::wstring widePath = WideFromUtf8(path);
  const Entry entry = EntryAt(widePath);
  if (entry == Entry::None) return FileRead::CannotOpen;
  if (entry == Entry::Other) return FileRead::NotRegular;
  HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileRead::CannotOpen;
  FileRead result = FileRead::Ok;
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    result = FileRead::NotRegular;
  } else if (!GetFileSizeEx(file, &size)) {
    result = FileRead::ReadFailed;
  } else if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    result = FileRead::TooLarge;
  } else {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t left = bytes.size() - done;
      const DWORD wanted = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      DWORD got = 0;
      if (!ReadFile(file, bytes.data() + done, wanted, &got, nullptr) || got == 0) break;
      done += got;
    }
    if (done != bytes.size()) result = FileRead::ReadFailed;
  }
  CloseHandle(file);
  if (result != FileRead::Ok) bytes.clear();
  return result;
}

const FileCalls& SystemFileCalls() { return WindowsCalls; }

void InstallFileCalls(const FileCalls* calls) {
  installedCalls.store(calls != nullptr ? calls : &WindowsCalls);
}

const FileCalls& InstalledFileCalls() { return *installedCalls.load(); }

bool IsOtherThanFile(const char* path) { return EntryAt(WideFromUtf8(path)) == Entry::Other; }

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

int RemoveLeftoverTemporaries(const char* folder) {
  if (folder == nullptr) return 0;
  const std::string prefix = std::string(folder) + "/";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(WideFromUtf8(prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    const long owner = TemporaryOwner(name);
    // A running writer's temporary is still in use, our own included.
    if (owner < 0 || ProcessRunning(owner)) continue;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
      continue;
    if (DeleteFileW(WideFromUtf8(prefix + name).c_str())) ++removed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return removed;
}

}  // namespace gfx
