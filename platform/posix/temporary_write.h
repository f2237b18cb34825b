// The part of files.h's atomic replaces that the POSIX and Windows file services share
// (temporary_write.cpp), and what each service gives it.
#pragma once

#include <string_view>

#include "platform/files.h"

namespace gfx {

// "<target>.korvane-tmp-<pid>-<n>": the pid of its writer, or -1 for any other name.
long TemporaryOwner(std::string_view name);

// Given by the backend: the calls installed now, whether something other than a regular
// file stands under a name, and this process's id.
const FileCalls& InstalledFileCalls();
bool IsOtherThanFile(const char* path);
long CurrentProcessId();

}  // namespace gfx
