// korvane-demo-data OUTPUT_DIR [--seed N] [--force]: writes a demo data folder for the viewer.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/demo_data/demo_folder.h"

namespace {

constexpr const char* Usage = "usage: korvane-demo-data OUTPUT_DIR [--seed N] [--force]\n";

// Succeeds only when strtoull stops at the end of the text, so 12x fails. A leading minus is
// refused first because strtoull would accept it and wrap the value. The seed may be overwritten
// even on failure.
bool ParseSeed(const char* text, std::uint64_t& seed) {
  if (text == nullptr || *text == '\0' || *text == '-') return false;
  char* end = nullptr;
  seed = std::strtoull(text, &end, 10);
  return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  demo::WriteOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed") {
      // Steps onto the value before testing the bound, so a trailing --seed is reported and the
      // value is not taken for a folder.
      if (++i >= argc || !ParseSeed(argv[i], options.seed)) {
        std::fprintf(stderr, "korvane-demo-data: --seed needs a non-negative whole number\n%s", Usage);
        return 2;
      }
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone dash is too short for this branch and becomes the folder name.
      std::fprintf(stderr, "korvane-demo-data: unknown option %s\n%s", arg.c_str(), Usage);
      return 2;
    } else if (options.outputDir.empty()) {
      options.outputDir = arg;
    } else {
      std::fprintf(stderr, "korvane-demo-data: more than one output folder\n%s", Usage);
      return 2;
    }
  }
  if (options.outputDir.empty()) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::string error;
  // A failed write exits with 1; command line errors exit with 2.
  if (!demo::WriteDemoFolder(options, error)) {
    std::fprintf(stderr, "korvane-demo-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
