// The folder watcher on ReadDirectoryChangesW: one overlapped read over the whole tree, whose
// completion is checked without waiting and then issued again. Between two reads the system
// keeps the changes for the handle, so none falls in the gap.
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/folder_watch.h"
#include "platform/win32/wide_text.h"

namespace gfx {
namespace {

constexpr DWORD FolderEvents = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
// Over 64 KiB, reads of folders shared on the network fail.
constexpr DWORD EventBufferBytes = 64 * 1024;

std::string ErrorText(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

void OpenFolder(const std::filesystem::path& folder) {
  const HANDLE handle = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Opens the folder and each folder below it once. Windows needs none of it; Wine watches a
// folder below the root only from the first time a handle to it is opened.
void OpenTree(const std::filesystem::path& folder) {
  OpenFolder(folder);
  std::error_code listing;
  for (std::filesystem::recursive_directory_iterator it(folder, listing), end; !listing && it != end;
       it.increment(listing)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) OpenFolder(it->path());
  }
}

class Win32FolderWatch final : public FolderWatch {
 public:
  Win32FolderWatch(HANDLE folder, HANDLE done, std::wstring root)
      : folder_(folder), root_(std::move(root)) {
    overlapped_.hEvent = done;
  }
  ~Win32FolderWatch() override {
    if (pending_) {
      // The system writes into buffer_ until the cancelled read has ended.
      CancelIoEx(folder_, &overlapped_);
      DWORD ignored = 0;
      GetOverlappedResult(folder_, &overlapped_, &ignored, TRUE);
    }
    CloseHandle(folder_);
    CloseHandle(overlapped_.hEvent);
  }
  Win32FolderWatch(const Win32FolderWatch&) = delete;
  Win32FolderWatch& operator=(const Win32FolderWatch&) = delete;

  bool Issue(DWORD& error) {
    pending_ = ReadDirectoryChangesW(folder_, buffer_, EventBufferBytes, TRUE, FolderEvents,
                                     nullptr, &overlapped_, nullptr) != FALSE;
    if (!pending_) error = GetLastError();
    return pending_;
  }

  void Poll(std::vector<std::string>& changed) override {
    while (pending_) {
      DWORD got = 0;
      if (GetOverlappedResult(folder_, &overlapped_, &got, FALSE) == FALSE) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE) return;  // nothing more for now
        changed.emplace_back();
        // The system's own record of the changes overflowed; any other failure (the folder
        // removed, its drive gone) ends the watch rather than failing again on every poll.
        if (error != ERROR_NOTIFY_ENUM_DIR) {
          pending_ = false;
          return;
        }
      } else if (got == 0) {
        changed.emplace_back();  // too many for the buffer: the whole folder counts as changed
      } else {
        Read(got, changed);
      }
      DWORD ignored = 0;
      if (!Issue(ignored)) changed.emplace_back();
    }
  }

 private:
  void Read(DWORD got, std::vector<std::string>& changed) {
    for (DWORD at = 0; at < got;) {
      const auto* event = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
      const std::wstring_view name(event->FileName, event->FileNameLength / sizeof(WCHAR));
      const bool arrived = event->Action == FILE_ACTION_ADDED ||
                           event->Action == FILE_ACTION_RENAMED_NEW_NAME;
      if (arrived && IsFolder(name)) OpenTree(root_ + L'\\' + std::wstring(name));
      if (!name.empty() && !(event->Action == FILE_ACTION_MODIFIED && IsFolder(name))) {
        std::string path = Utf8FromWide(name);
        std::replace(path.begin(), path.end(), '\\', '/');
        changed.push_back(std::move(path));
      }
      if (event->NextEntryOffset == 0) break;
      at += event->NextEntryOffset;
    }
  }

  // A folder is "modified" when an entry in it changes, which comes as its own event.
  bool IsFolder(std::wstring_view name) const {
    const std::wstring path = root_ + L'\\' + std::wstring(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  HANDLE folder_;
  std::wstring root_;
  OVERLAPPED overlapped_{};
  bool pending_ = false;
  alignas(DWORD) BYTE buffer_[EventBufferBytes];
};

}  // namespace

std::unique_ptr<FolderWatch> StartFolderWatch(const std::filesystem::path& folder,
                                              std::string& error) {
  const std::u8string text = (folder.empty() ? std::filesystem::path(".") : folder).u8string();
  const std::wstring root = WideFromUtf8(std::string(text.begin(), text.end()));
  // Shared for deleting as well, so that the folders below stay free to rename and remove.
  const HANDLE handle = CreateFileW(root.c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                                    nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorText(GetLastError());
    return nullptr;
  }
  const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (done == nullptr) {
    error = ErrorText(GetLastError());
    CloseHandle(handle);
    return nullptr;
  }
  auto watch = std::make_unique<Win32FolderWatch>(handle, done, root);
  DWORD code = 0;
  if (!watch->Issue(code)) {
    error = ErrorText(code);
    return nullptr;
  }
  OpenTree(root);
  return watch;
}

}  // namespace gfx
