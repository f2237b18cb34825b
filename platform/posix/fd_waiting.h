// Whether a read of a descriptor would return at once, with bytes or with the end, rather than
// wait: poll(2) on POSIX, the pipe's or the file's state on Windows.
#pragma once

namespace gfx {

bool ReadWouldNotWait(int fd);

}  // namespace gfx
