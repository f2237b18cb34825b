// Names a data file that could not be read; the viewer goes on without it.
#include "data/unreadable_file.h"

#include <cstdio>
#include <system_error>

void ReportUnreadableFile(const std::filesystem::path& path) {
  std::fprintf(stderr, "korvane-map: cannot read %s\n", path.string().c_str());
}

std::string UnreadableReason(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "missing";
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  return "cannot be read";
}
