// What the readers and loaders meet in a data folder that the viewer plays differently from
// what was probably meant. Playback passes no sink, so none of this is built while it runs.
#pragma once

#include <optional>
#include <string>

enum class FindingLevel { Error, Warning, Note };

// One thing found, with where it is and what the viewer does with it. Paths are relative to
// the data folder, with '/' between folders.
struct Finding {
  FindingLevel level = FindingLevel::Error;
  std::string file;
  int line = 0;    // 1-based line of the file, 0 when none applies
  int record = 0;  // record number, 0 when none applies
  std::string field;                 // field name or map column, empty when none
  std::optional<std::string> value;  // the text as read, when there is one
  std::string problem;               // what is wrong
  std::string effect;                // what the viewer does with it, empty when nothing more
};

class FindingSink {
 public:
  virtual ~FindingSink() = default;
  virtual void Report(Finding finding) = 0;
};
