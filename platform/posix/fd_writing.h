// Writing a whole buffer to a POSIX descriptor, however many calls it takes.
#pragma once

#include <cstddef>

namespace gfx {

using WriteCall = long (*)(int fd, const void* data, std::size_t size);

// Retries interrupted and short writes; false once a call fails or writes nothing.
// `write` is the call to use (tests may pass one that fails); null is write(2).
bool WriteAll(int fd, const void* data, std::size_t size, WriteCall write = nullptr);

}  // namespace gfx
