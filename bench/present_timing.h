// Timing the presents of a playback on a canvas in memory: when each frame was presented, and
// how far the presents strayed from the 34/34/33 ms schedule.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string_view>
#include <vector>

#include "data/text_output.h"
#include "tests/support/fake_window_canvas.h"

using PresentClock = std::chrono::steady_clock;

// Notes the moment of every present while `recording` is set, then hands the present on to
// the canvas it wraps (one in memory, or a real window).
class TimedCanvas final : public gfx::WindowCanvas {
 public:
  explicit TimedCanvas(gfx::WindowCanvas& inner) : inner_(inner) {}
  gfx::Bitmap& WindowImage() override { return inner_.WindowImage(); }
  gfx::Bitmap& BackBuffer() override { return inner_.BackBuffer(); }
  std::mutex& CanvasLock() override { return inner_.CanvasLock(); }
  void WindowImageChanged() override {
    if (recording) presents.push_back(PresentClock::now());
    inner_.WindowImageChanged();
  }
  std::vector<PresentClock::time_point> presents;
  bool recording = false;

 private:
  gfx::WindowCanvas& inner_;
};

// Each present's distance in ms from where the schedule puts it, smallest first. The first
// frame's wait finds the deadline behind and restarts the schedule, so present 1 follows
// present 0 at once; from present 1 on, present i follows frame i-1's wait, whose cadence
// phase is i mod 3 (33 ms at phase 0, else 34 ms).
inline std::vector<double> ScheduleDeviations(const std::vector<PresentClock::time_point>& t) {
  std::vector<double> deviations;
  double expected = 0;  // ms after present 1
  for (std::size_t i = 2; i < t.size(); ++i) {
    expected += i % 3 == 0 ? 33 : 34;
    const double actual = std::chrono::duration<double, std::milli>(t[i] - t[1]).count();
    deviations.push_back(std::fabs(actual - expected));
  }
  std::sort(deviations.begin(), deviations.end());
  return deviations;
}

// The 99th percentile of sorted values; 0 for none.
inline double Percentile99(const std::vector<double>& sorted) {
  return sorted.empty() ? 0 : sorted[static_cast<std::size_t>(0.99 * (sorted.size() - 1))];
}
