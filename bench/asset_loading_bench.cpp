// LoadAssets on the full demo set with warm file caches, beside reading the same files' bytes,
// and the first start that generates and writes the 384 masks.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "bench/demo_folder_for_bench.h"
#include "core/asset_loading.h"
#include "core/viewer.h"
#include "platform/gfx/bitmap.h"
#include "platform/message_box.h"
#include "tests/support/fake_window_canvas.h"

namespace fs = std::filesystem;

namespace {

// Set by main before anything else reads it, since the file list and every viewer below take their
// paths from here.
fs::path demoFolder;
FakeWindowCanvas canvas(512, 480, 1280, 1024);

std::vector<fs::path> AssetFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(demoFolder / "bmp"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

// Each call gives a fresh viewer on the same folder and canvas, so no load finds assets left in a
// viewer by an earlier one.
std::unique_ptr<Viewer> StartedViewer() {
  return std::make_unique<Viewer>(demoFolder, ViewerServices{&canvas, nullptr, nullptr, true});
}

void BM_LoadAssetsWarm(benchmark::State& state) {
  for (auto _ : state) {
    // Building the viewer stays outside the timing, so only LoadAssets counts.
    state.PauseTiming();
    std::unique_ptr<Viewer> viewer = StartedViewer();
    state.ResumeTiming();
    LoadAssets(*viewer);
    state.PauseTiming();
    // Destroyed by hand while the timing is paused; left to the end of the scope, the viewer would
    // go after ResumeTiming and its teardown would count as loading.
    viewer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAssetsWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSameBytes(benchmark::State& state) {
  // The list is made once, outside the timing. It includes the masks under bmp/msk, because main's
  // first load has written them before any benchmark runs.
  const std::vector<fs::path> files = AssetFiles();
  std::vector<char> buffer(1 << 16);
  std::size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const fs::path& file : files) {
      // The last read of a file usually comes up short and sets the fail state, yet its bytes
      // count, hence the test of gcount. A file of 100,000 bytes gives 65,536, then 34,464, then
      // 0, which ends the loop.
      std::ifstream in(file, std::ios::binary);
      while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) total += in.gcount();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["files"] = static_cast<double>(files.size());
  // The total starts again at 0 in each iteration, so it holds the bytes of one pass and is
  // multiplied by the number of passes.
  state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  demoFolder = MakeBenchDemoFolder("assets-bench");

  // The first start: every mask generated and written.
  const std::unique_ptr<Viewer> first = StartedViewer();
  const auto start = std::chrono::steady_clock::now();
  LoadAssets(*first);
  const double firstMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int masks = 0;
  for (const auto& entry : fs::directory_iterator(demoFolder / "bmp/msk"))
    masks += entry.is_regular_file();
  std::printf("first start: LoadAssets generated and wrote %d masks in %.0f ms\n", masks, firstMs);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double load = reporter.TimeOf("BM_LoadAssetsWarm");
  const double read = reporter.TimeOf("BM_ReadSameBytes");
  // A benchmark left out by a filter has the time 0, so the test also keeps the division valid.
  // Both times are in milliseconds, the unit the two were registered with.
  if (read > 0)
    std::printf("LoadAssets, warm: %.1f ms = %.2f x reading the same files (targets: < 150 ms, < 3 x)\n",
                load, load / read);
  benchmark::Shutdown();
  fs::remove_all(demoFolder);
  return 0;
}
