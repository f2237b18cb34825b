// The one notice a data file that cannot be read gets: a line on standard error.
#pragma once

#include <filesystem>

void ReportUnreadableFile(const std::filesystem::path& path);
