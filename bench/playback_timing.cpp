// Measures the playback on the demo data: the frame periods of a paced run of area 16 against
// the 34/34/33 ms schedule with its CPU share, and the frame rate of an unpaced run of area 1,
// both drawing into memory; or, with --window, the paced run alone in the real window (which
// needs a display). Usage: playback_timing [--skip-paced | --window]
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
#include "bench/present_timing.h"
#include "platform/console_window.h"

namespace fs = std::filesystem;
using Clock = PresentClock;

namespace {

// User plus system time of the whole process, all threads included. The microsecond parts are
// summed before scaling: 1 s 500,000 us of user and 250,000 us of system time give 1.75.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The viewer keeps using the canvas, so the canvas must outlive it. All files are loaded here,
// before a caller starts its clock.
std::unique_ptr<Viewer> LoadedViewer(const fs::path& folder, TimedCanvas& canvas, bool unpaced) {
  auto viewer =
      std::make_unique<Viewer>(folder, ViewerServices{&canvas, nullptr, nullptr, unpaced});
  NoProgress progress;
  LoadViewerFiles(*viewer, progress);
  return viewer;
}

void PacedAreaSixteen(const fs::path& folder, TimedCanvas& canvas, const char* where) {
  const std::unique_ptr<Viewer> viewer = LoadedViewer(folder, canvas, false);
  // Cleared and switched on only after loading, so the list holds the presents of this playback
  // alone.
  canvas.presents.clear();
  canvas.recording = true;
  const double cpuBefore = CpuSeconds();
  const auto start = Clock::now();
  PlayRows(*viewer, 16);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  canvas.recording = false;

  const auto& t = canvas.presents;
  // Present 1 is the reference point for the schedule, so at least a present 2 is needed; with two
  // presents the mean below would divide by zero.
  if (t.size() < 3) return;
  const std::vector<double> deviations = ScheduleDeviations(t);
  // Present 0 is left out because present 1 follows it without a full wait. From present 1 to the
  // last there are size - 2 periods: 101 presents give 99.
  const double meanPeriod =
      std::chrono::duration<double, std::milli>(t.back() - t[1]).count() / (t.size() - 2);
  const double p99 = Percentile99(deviations);
  std::printf("paced area 16%s: %zu frames in %.2f s\n", where, t.size(), wall);
  // The nominal period is the average of one 34/34/33 cycle, 101 / 3 = 33.667 ms.
  std::printf("  mean frame period %.3f ms (nominal 33.667 ms, off by %.3f %%; target within 0.5 %%)\n",
              meanPeriod, 100.0 * std::fabs(meanPeriod - 101.0 / 3) / (101.0 / 3));
  std::printf("  99th percentile of the deviation from the schedule %.3f ms (target < 2 ms)\n", p99);
  // CPU time covers all threads, so this share can pass 100 % when several are busy at once.
  std::printf("  CPU time %.3f s = %.2f %% of wall time (target < 5 %%)\n", cpu, 100 * cpu / wall);
  // The table row that scripts/bench.sh collects.
  std::printf("| paced area 16%s: CPU, p99 deviation | %.2f %% of a core, %.3f ms | <= 3 %%, <= 1 ms "
              "| mean period %.3f ms of 33.667 |\n",
              where, 100 * cpu / wall, p99, meanPeriod);
}

// Without pacing there is no schedule to compare with, so only the number of presents over the
// wall time counts.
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
  // Only the first argument is looked at, so the two options cannot be combined. With neither,
  // both runs take place in memory.
  const bool skipPaced = argc > 1 && std::strcmp(argv[1], "--skip-paced") == 0;
  const bool inWindow = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  std::unique_ptr<gfx::ConsoleWindow> window;
  if (inWindow) {
    window = gfx::CreateWindowedConsole();
    // Checked before the demo folder is made, so this early return leaves nothing on disk.
    if (!window) {
      std::fprintf(stderr, "playback_timing: no display\n");
      return 1;
    }
    window->Start();
    // Waits for the window before any playback, so its opening does not fall into the measured
    // frame periods.
    window->WaitUntilReady();
  }
  const fs::path folder = MakeBenchDemoFolder("playback-timing");
  if (inWindow) {
    // TimedCanvas holds only a reference to the window, which is declared outside this block and
    // so outlives it.
    TimedCanvas canvas(*window);
    PacedAreaSixteen(folder, canvas, " in the window");
  } else {
    // Declared before the canvas that wraps it, so it is destroyed after it.
    FakeWindowCanvas memory{512, 480, 1280, 1024};
    TimedCanvas canvas(memory);
    UnpacedAreaOne(folder, canvas);
    if (!skipPaced) PacedAreaSixteen(folder, canvas, "");
  }
  fs::remove_all(folder);
  return 0;
}
