// Exporting all 16 areas of the demo data, from loading the folder (masks generated in memory,
// none on disk) to the last picture and JSON file written: it is to take under 2 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/demo_folder_for_bench.h"
#include "core/area_export.h"
#include "core/playback.h"
#include "core/viewer.h"

namespace {

std::filesystem::path demoFolder;
std::filesystem::path outputFolder;

class NoProgress final : public TextOutput {
 public:
  void SetTextPosition(int, int) override {}
  void PrintText(std::string_view) override {}
};

void BM_ExportAllDemoAreas(benchmark::State& state) {
  for (auto _ : state) {
    ViewerServices services;
    services.unpaced = true;
    const auto viewer = std::make_unique<Viewer>(demoFolder, services);
    NoProgress progress;
    LoadViewerFiles(*viewer, progress, GeneratedMasks::InMemory);
    for (std::int32_t area = FirstArea; area <= LastArea; ++area) {
      std::string error;
      const std::string path = (outputFolder / ("area-" + std::to_string(area) + ".png")).string();
      if (!ExportArea(*viewer, area, path, ExportLayers{}, 1, error)) state.SkipWithError(error.c_str());
    }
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
