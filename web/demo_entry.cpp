// The page's "Demo" button: the demo generator writes its folder into the page's files.
// Exported to the page by the link options.
#include <cstdio>
#include <string>

#include "tools/demo_data/demo_folder.h"

extern "C" int KorvaneWriteDemo(const char* folder) {
  demo::WriteOptions options;
  options.outputDir = folder;
  std::string error;
  if (demo::WriteDemoFolder(options, error)) return 1;
  std::fprintf(stderr, "korvane-map: demo data: %s\n", error.c_str());
  return 0;
}
