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
#include "core/playback.h"
#include "core/recording_sink.h"
#include "core/viewer.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t Area = 16;

fs::path demoFolder;
FakeWindowCanvas memory{512, 480, 1280, 1024};
TimedCanvas canvas(memory);

// The viewer's pipeline keeps its sinks; this one hands frames to the recording of the
// moment, so that each run records into a file of its own.
class CurrentRecording final : public FrameSink {
 public:
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override {
    if (sink != nullptr) sink->OnFrame(info, frame);
  }
  RecordingSink* sink = nullptr;
};

struct LoadedViewer {
  explicit LoadedViewer(bool unpaced)
      : viewer(demoFolder, ViewerServices{&canvas, nullptr, nullptr, unpaced}) {
    NoProgress progress;
    LoadViewerFiles(viewer, progress);
    recording = &static_cast<CurrentRecording&>(
        viewer.pipeline.Add(std::make_unique<CurrentRecording>()));
  }
  Viewer viewer;
  CurrentRecording* recording;
};

// Plays the area once, recorded to `name` (nothing when empty); false if the recording failed.
bool PlayRecorded(LoadedViewer& loaded, const std::string& name) {
  std::unique_ptr<RecordingSink> sink;
  bool failed = false;
  if (!name.empty()) {
    auto report = [&failed](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
      failed = true;
    };
    sink = std::make_unique<RecordingSink>(gfx::CreateVideoRecorder(), report);
    sink->Open((demoFolder / name).string(), {});
  }
  loaded.recording->sink = sink.get();
  canvas.presents.clear();
  canvas.recording = true;
  PlayRows(loaded.viewer, Area);
  canvas.recording = false;
  if (sink) sink->Finish();
  loaded.recording->sink = nullptr;
  return !failed;
}

void UnpacedArea(benchmark::State& state, const std::string& name) {
  static LoadedViewer loaded(true);
  std::size_t frames = 0;
  for (auto _ : state) {
    if (!PlayRecorded(loaded, name)) state.SkipWithError("the recording failed");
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

void PacedArea(LoadedViewer& loaded, const std::string& name) {
  if (!PlayRecorded(loaded, name)) return;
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

  benchmark::RunSpecifiedBenchmarks();
  if (!skipPaced) {
    LoadedViewer paced(false);
    PacedArea(paced, "");
    PacedArea(paced, "paced.mkv");
    PacedArea(paced, "paced.mp4");
  }

  fs::remove_all(demoFolder);
  benchmark::Shutdown();
  return 0;
}
