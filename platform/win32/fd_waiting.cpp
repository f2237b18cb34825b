// A pipe tells what it holds without a read; a file always has its next bytes or its end. A
// console cannot be asked without the chance of a wait, so it counts as having nothing yet.
#include "platform/posix/fd_waiting.h"

#include <io.h>
#include <windows.h>

namespace gfx {

bool ReadWouldNotWait(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return true;  // the read fails at once
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      DWORD waiting = 0;
      // A pipe whose writer has gone fails here, and its read returns the end at once.
      if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr)) return true;
      return waiting > 0;
    }
    default:
      return false;
  }
}

}  // namespace gfx
