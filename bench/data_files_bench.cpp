// Throughput of the three data-file readers on full-size files, beside memcpy of the
// same bytes so the figures can be read against the machine's speed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ground_object_table.h"
#include "data/map_grid.h"
#include "data/mover_path_table.h"
#include "data/row_triggers.h"
#include "data/text_output.h"

namespace {

// Bounds the generated tile numbers to 0 to 700: row 20, column 5 gives 620 + 85 = 705, which
// wraps to 4.
constexpr int TileCount = 701;

// Stands in for a display, so that the table loaders can report progress without the cost of
// printing being measured.
struct SilentOutput : TextOutput {
  void SetTextPosition(int, int) override {}
  void PrintText(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

// Makes one CSV line ended by CR LF. The comma depends on the line already holding text, so the
// first field must not be empty; the callers here all pass one that has text.
std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (const auto& field : fields) line += (line.empty() ? "" : ",") + field;
  return line + "\r\n";
}

std::string MapGridBytes() {
  std::string bytes;
  for (int row = 0; row < MapGridRows; ++row) {
    std::vector<std::string> fields;
    for (int column = 0; column < MapGridColumns; ++column) {
      fields.push_back(std::to_string((row * 31 + column * 17) % TileCount));
    }
    bytes += Join(fields);
  }
  return bytes;
}

// One line of titles, then records counted from 1. The quoted name contains a comma, so the reader
// meets commas inside quotes as well as between fields. Record 17 becomes 1, "object, ground", -,
// 17, 170, -3, 17, end.
std::string GroundObjectBytes() {
  std::string bytes = Join({"kind", "name", "note", "x", "row", "fine", "y", "memo"});
  for (int g = 1; g <= GroundObjectRecords; ++g) {
    bytes += Join({std::to_string(g % 16), "\"object, ground\"", "-", std::to_string(g % 28),
                   std::to_string(g * 10), std::to_string(g % 8 - 4), std::to_string(g % 32), "end"});
  }
  return bytes;
}

// One line of titles, then five leading fields and a pair of numbers per leg in each record. The
// fifth field runs from 1 to 15, while all MoverLegs pairs are written whatever its value. Leg 0
// is -20, 120 and leg 1 is -17, 113.
std::string MoverPathBytes() {
  std::vector<std::string> header(MoverPathFields, "title");
  std::string bytes = Join(header);
  for (int m = 1; m <= MoverPathRecords; ++m) {
    std::vector<std::string> fields = {std::to_string(m % 28), std::to_string(m * 37), "4", "-8",
                                       std::to_string(m % 15 + 1)};
    for (int leg = 0; leg < MoverLegs; ++leg) {
      fields.push_back(std::to_string(leg * 3 - 20));
      fields.push_back(std::to_string(120 - leg * 7));
    }
    bytes += Join(fields);
  }
  return bytes;
}

// The fixture files, written once into a scratch folder that goes at exit.
struct BenchFiles {
  BenchFiles() {
    // The process id keeps two runs at the same time out of each other's folder. The path has to
    // be set before the Write calls below, which build on it.
    folder = std::filesystem::temp_directory_path() / ("korvane-data-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    mapBytes = Write(MapGridFileName, MapGridBytes());
    groundBytes = Write(GroundObjectFileName, GroundObjectBytes());
    moverBytes = Write(MoverPathFileName, MoverPathBytes());
  }
  // Runs during program exit, where an exception from a destructor would end the process, so the
  // error code overload is used and a failed removal is ignored.
  ~BenchFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before a reader opens it. The bytes come back to be kept for the size figures and the memcpy
  // benchmark.
  std::string Write(const char* name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  std::filesystem::path folder;
  std::string mapBytes;
  std::string groundBytes;
  std::string moverBytes;
};

// The files are written at the first call and shared from then on. Every benchmark calls this
// before its loop, so the writing is never timed.
const BenchFiles& Files() {
  static const BenchFiles files;
  return files;
}

void BM_LoadMapGrid(benchmark::State& state) {
  const auto& files = Files();
  MapGrid grid;
  for (auto _ : state) {
    LoadMapGrid(grid, files.folder / MapGridFileName);
    benchmark::DoNotOptimize(grid.cells[0]);
  }
  // Counts the length of the file rather than the size of the parsed grid, so the rate is on the
  // same basis as the memcpy below.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files.mapBytes.size()));
}
BENCHMARK(BM_LoadMapGrid)->Unit(benchmark::kMillisecond);

// The source is already in memory, so this measures a bare copy, while the loader also has to
// open, read and parse its file.
void BM_MemcpyMapGridBytes(benchmark::State& state) {
  const auto& source = Files().mapBytes;
  std::vector<char> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_MemcpyMapGridBytes)->Unit(benchmark::kMillisecond);

void BM_LoadGroundObjectTable(benchmark::State& state) {
  const auto& files = Files();
  SilentOutput progress;
  GroundObjectTable table;
  RowTriggers triggers{};
  for (auto _ : state) {
    // Emptied before each load so that no pass starts from triggers left by the one before. The
    // reset is inside the timed loop and is part of the figure.
    triggers = {};
    LoadGroundObjectTable(table, triggers, files.folder / GroundObjectFileName, progress);
    benchmark::DoNotOptimize(table.kindCode[GroundObjectRecords]);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files.groundBytes.size()));
}
BENCHMARK(BM_LoadGroundObjectTable)->Unit(benchmark::kMicrosecond);

void BM_LoadMoverPathTable(benchmark::State& state) {
  const auto& files = Files();
  SilentOutput progress;
  MoverPathTable table;
  RowTriggers triggers{};
  for (auto _ : state) {
    triggers = {};
    LoadMoverPathTable(table, triggers, files.folder / MoverPathFileName, progress);
    // Records count from 1, so this index is the last record, and the array needs one entry more
    // than there are records.
    benchmark::DoNotOptimize(table.legCount[MoverPathRecords]);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files.moverBytes.size()));
}
BENCHMARK(BM_LoadMoverPathTable)->Unit(benchmark::kMicrosecond);

}  // namespace
