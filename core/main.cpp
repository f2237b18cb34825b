// Entry point: read the options, then start the viewer.
#include <cstdio>

#include "core/command_line.h"
#include "core/data_check.h"
#include "core/export_start.h"
#include "core/program_start.h"

// Parses the options and then takes the first branch that applies, in the order help, version,
// data check, export and viewer. Options that do not parse end the program with 2 before any of
// these.
int main(int argc, char** argv) {
  ViewerOptions options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "korvane-map: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::puts("korvane-map " KORVANE_VERSION);
    return 0;
  }
  if (options.check) return RunCheck(options);
  if (options.viewing.Exports()) return RunExport(options);
  return RunViewer(options);
}
