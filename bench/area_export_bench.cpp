// Exporting all 16 areas of the demo data, from loading the folder (masks generated in memory,
// none on disk) to the last picture and JSON file written: it is to take under 2 s.
#include <benchmark/benchmark.h>


#include "bench/demo_folder_for_bench.h"
#include "core/command_line.h"
#include "core/export_start.h"

namespace {

std::filesystem::path demoFolder;
std::filesystem::path outputFolder;

// The --export-all run as the command line starts it.
void BM_ExportAllDemoAreas(benchmark::State& state) {
  ViewerOptions options;
  options.dataFolder = demoFolder.string();
  options.viewing.exportAllFolder = outputFolder.string();
  for (auto _ : state) {
    if (RunExport(options) != 0) state.SkipWithError("the export failed");
  }
}
BENCHMARK(BM_ExportAllDemoAreas)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  demoFolder = MakeBenchDemoFolder("export-bench");
  outputFolder = demoFolder.string() + "-pictures";
  std::filesystem::create_directories(outputFolder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(demoFolder);
  std::filesystem::remove_all(outputFolder);
  return 0;
}
