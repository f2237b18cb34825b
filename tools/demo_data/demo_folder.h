// Writes the complete demo data folder: tiles, sprites, glyphs, an empty mask folder and the three
// data files, first into OUT.tmp-<pid> and then renamed to OUT, so an interrupted run leaves no OUT.
#pragma once

#include <cstdint>
#include <string>

namespace demo {

constexpr std::uint64_t DefaultSeed = 1;

struct WriteOptions {
  std::string outputDir;
  std::uint64_t seed = DefaultSeed;
  bool force = false;  // replace an existing OUT
};

// True on success; otherwise error holds a one-line reason and nothing is left at OUT.
bool WriteDemoFolder(const WriteOptions& options, std::string& error);

// The three data files' texts, exposed for the tests.
struct DataFiles {
  std::string mapGrid;
  std::string groundTable;
  std::string moverTable;
};
DataFiles MakeDataFiles(std::uint64_t seed);

}  // namespace demo
