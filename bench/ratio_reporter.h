// A console reporter that also keeps each benchmark's real time per iteration, so that a
// program can print ratios between benchmarks of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The time of the first benchmark whose name starts with `name`, or 0.
  double TimeOf(const std::string& name) const {
    for (const auto& [key, time] : times_)
      if (key.rfind(name, 0) == 0) return time;
    return 0;
  }

 private:
  std::map<std::string, double> times_;
};
