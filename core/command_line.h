// The viewer's command-line options. Without any, it runs on the working directory in a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/viewing_options.h"

struct ViewerOptions {
  std::string dataFolder;          // --data DIR; empty: the working directory
  bool headless = false;           // --headless
  bool unpaced = false;            // --unpaced
  std::string captureFolder;       // --capture DIR
  std::uint32_t captureEvery = 1;  // --capture-every N
  std::vector<std::uint64_t> escapeAt;  // --escape-at K[,K...]
  bool watch = false;              // --watch
  ViewingOptions viewing;
  bool check = false;              // --check: report on the data folder instead of playing
  bool json = false;               // --json: the check's report as one JSON document
  std::string recordPath;               // --record FILE
  int recordScale = 0;                  // --record-scale N; 0: 2 for .mp4, 1 otherwise
  std::uint64_t recordFirst = 0;        // --record-frames A-B, frame numbers as captured
  std::uint64_t recordLast = UINT64_MAX;
  bool showHelp = false;
  bool showVersion = false;
};

// False with a message in `error` for an unknown option or a bad value. An option's value
// follows it, or is joined to it with = (--record=clip.gif).
bool ParseCommandLine(int argc, const char* const* argv, ViewerOptions& options, std::string& error);
std::string HelpText();
