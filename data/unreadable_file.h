// The one notice a data file that cannot be read gets: a line on standard error.
#pragma once

#include <filesystem>
#include <string>

void ReportUnreadableFile(const std::filesystem::path& path);

// Why a file could not be read, in a check's words: "missing", "not a regular file" or
// "cannot be read".
std::string UnreadableReason(const std::filesystem::path& path);
