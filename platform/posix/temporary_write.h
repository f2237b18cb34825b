// The part of files.h's atomic replace that the POSIX and Windows backends share: the
// temporary's name and owner, and the write through it with a backend's calls.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/files.h"

namespace gfx {

// "<target>.korvane-tmp-<pid>-<n>": the pid of its writer, or -1 for any other name.
long TemporaryOwner(std::string_view name);

// Writes `parts` to a new temporary beside `path`, named for `pid`, makes it durable and
// renames it over `path`, all through `calls`. The caller has checked the target.
AtomicWriteResult WriteThroughTemporary(const FileCalls& calls, const char* path, long pid,
                                        std::span<const std::span<const std::uint8_t>> parts);

}  // namespace gfx
