// Names a data file that could not be read; the viewer goes on without it.
#include "data/unreadable_file.h"

#include <cstdio>

void ReportUnreadableFile(const std::filesystem::path& path) {
  std::fprintf(stderr, "korvane-map: cannot read %s\n", path.string().c_str());
}
