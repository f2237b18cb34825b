// Recording the demo data's area 16 headless: unpaced to .mkv and .mp4 beside the same
// playback unrecorded (target: 1,000 frames per second or more to .mkv), then paced while
// recording, with the 99th percentile of the presents' deviation from the 34/34/33 ms
// schedule. Usage: recording_bench [--skip-paced] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/demo_folder_for_bench.h"
#include "bench/present_timing.h"
#include "core/asset_loading.h"
#include "core/frame_capture.h"
#include "core/frame_pacing.h"
#include "core/playback.h"
#include "core/recording_sink.h"
#include "core/viewer_surfaces.h"
#include "data/ground_object_table.h"
#include "data/map_grid.h"
#include "data/mover_path_table.h"
#include "objects/kind_map.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t Area = 16;

fs::path demoFolder;

TimedCanvas canvas;

// Plays the area once into a recording of `name` (none when empty); false if it failed.
bool PlayRecorded(const std::string& name) {
  std::unique_ptr<RecordingSink> sink;
  bool failed = false;
  if (!name.empty()) {
    sink = std::make_unique<RecordingSink>(gfx::CreateVideoRecorder(), [&](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
      failed = true;
    });
    sink->Open((demoFolder / name).string(), {});
  }
  SetFrameRecording(sink.get());
  ResetFrameCapture();  // frame numbers from 0 again
  PlayRows(Area);
  if (sink) sink->Finish();
  SetFrameRecording(nullptr);
  return !failed;
}

void UnpacedArea(benchmark::State& state, const std::string& name) {
  SetPacingServices(&gfx::SystemClock(), nullptr, true);
  std::size_t frames = 0;
  for (auto _ : state) {
    canvas.presents.clear();
    canvas.recording = true;
    if (!PlayRecorded(name)) state.SkipWithError("the recording failed");
    canvas.recording = false;
    frames += canvas.presents.size();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_UnpacedAreaUnrecorded(benchmark::State& state) { UnpacedArea(state, ""); }
void BM_UnpacedAreaToMkv(benchmark::State& state) { UnpacedArea(state, "area.mkv"); }
void BM_UnpacedAreaToMp4(benchmark::State& state) { UnpacedArea(state, "area.mp4"); }
BENCHMARK(BM_UnpacedAreaUnrecorded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnpacedAreaToMkv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_UnpacedAreaToMp4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void PacedArea(const std::string& name) {
  SetPacingServices(&gfx::SystemClock(), nullptr, false);
  canvas.presents.clear();
  canvas.recording = true;
  const bool recorded = PlayRecorded(name);
  canvas.recording = false;
  if (!recorded) return;
  const auto& t = canvas.presents;
  if (t.size() < 3) return;
  const std::vector<double> deviations = ScheduleDeviations(t);
  const double p99 = Percentile99(deviations);
  std::printf("paced area %d recorded to %s: %zu frames, deviation from the schedule: "
              "99th percentile %.3f ms, largest %.3f ms (target < 2 ms)\n",
              Area, name.empty() ? "nothing" : name.c_str(), t.size(), p99, deviations.back());
}

}  // namespace

int main(int argc, char** argv) {
  bool skipPaced = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--skip-paced") == 0) skipPaced = true;
    else args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  demoFolder = MakeBenchDemoFolder("recording-bench");
  fs::current_path(demoFolder);
  SetSurfaceWindow(&canvas);
  LoadAssets();
  LoadMapGrid();
  BuildKindMap();
  NoProgress progress;
  LoadMoverPathTable(progress);
  LoadGroundObjectTable(progress);

  benchmark::RunSpecifiedBenchmarks();
  if (!skipPaced) {
    PacedArea("");
    PacedArea("paced.mkv");
    PacedArea("paced.mp4");
  }

  ResetViewerSurfaces();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(demoFolder);
  benchmark::Shutdown();
  return 0;
}
