// Measures the playback on the demo data, headless: the frame periods of a paced run of
// area 16 against the 34/34/33 ms schedule with its CPU share, and the frame rate of an
// unpaced run of area 1. Usage: playback_timing [--skip-paced]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/demo_folder_for_bench.h"
#include "core/playback.h"
#include "core/viewer.h"
#include "tests/support/fake_window_canvas.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Records the moment of every present.
class TimedCanvas final : public gfx::WindowCanvas {
 public:
  gfx::Bitmap& WindowImage() override { return inner.windowImage; }
  gfx::Bitmap& BackBuffer() override { return inner.backBuffer; }
  std::mutex& CanvasLock() override { return inner.mutex; }
  void WindowImageChanged() override {
    if (recording) presents.push_back(Clock::now());
  }
  FakeWindowCanvas inner{512, 480, 1280, 1024};
  std::vector<Clock::time_point> presents;
  bool recording = false;
};

class NoProgress final : public TextOutput {
 public:
  void SetTextPosition(int, int) override {}
  void PrintText(std::string_view) override {}
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<Viewer> LoadedViewer(const fs::path& folder, TimedCanvas& canvas, bool unpaced) {
  auto viewer =
      std::make_unique<Viewer>(folder, ViewerServices{&canvas, nullptr, nullptr, unpaced});
  NoProgress progress;
  LoadViewerFiles(*viewer, progress);
  return viewer;
}

void PacedAreaSixteen(const fs::path& folder, TimedCanvas& canvas) {
  const std::unique_ptr<Viewer> viewer = LoadedViewer(folder, canvas, false);
  canvas.presents.clear();
  canvas.recording = true;
  const double cpuBefore = CpuSeconds();
  const auto start = Clock::now();
  PlayRows(*viewer, 16);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  canvas.recording = false;

  // The first frame's wait finds the deadline behind and restarts the schedule, so present 1
  // follows present 0 at once; from present 1 on, present i follows frame i-1's wait, whose
  // cadence phase is i mod 3 (33 ms at phase 0, else 34 ms).
  const auto& t = canvas.presents;
  if (t.size() < 3) return;
  std::vector<double> deviations;
  double expected = 0;  // ms after present 1
  for (std::size_t i = 2; i < t.size(); ++i) {
    expected += i % 3 == 0 ? 33 : 34;
    const double actual = std::chrono::duration<double, std::milli>(t[i] - t[1]).count();
    deviations.push_back(std::fabs(actual - expected));
  }
  const double meanPeriod =
      std::chrono::duration<double, std::milli>(t.back() - t[1]).count() / (t.size() - 2);
  std::sort(deviations.begin(), deviations.end());
  const double p99 = deviations[static_cast<std::size_t>(0.99 * (deviations.size() - 1))];
  std::printf("paced area 16: %zu frames in %.2f s\n", t.size(), wall);
  std::printf("  mean frame period %.3f ms (nominal 33.667 ms, off by %.3f %%; target within 0.5 %%)\n",
              meanPeriod, 100.0 * std::fabs(meanPeriod - 101.0 / 3) / (101.0 / 3));
  std::printf("  99th percentile of the deviation from the schedule %.3f ms (target < 2 ms)\n", p99);
  std::printf("  CPU time %.3f s = %.2f %% of wall time (target < 5 %%)\n", cpu, 100 * cpu / wall);
}

void UnpacedAreaOne(const fs::path& folder, TimedCanvas& canvas) {
  const std::unique_ptr<Viewer> viewer = LoadedViewer(folder, canvas, true);
  canvas.presents.clear();
  canvas.recording = true;
  const auto start = Clock::now();
  PlayRows(*viewer, 1);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  canvas.recording = false;
  std::printf("unpaced area 1: %zu frames in %.2f s = %.0f frames per second\n",
              canvas.presents.size(), wall, canvas.presents.size() / wall);
}

}  // namespace

int main(int argc, char** argv) {
  const bool skipPaced = argc > 1 && std::strcmp(argv[1], "--skip-paced") == 0;
  const fs::path folder = MakeBenchDemoFolder("playback-timing");
  TimedCanvas canvas;
  UnpacedAreaOne(folder, canvas);
  if (!skipPaced) PacedAreaSixteen(folder, canvas);
  fs::remove_all(folder);
  return 0;
}
