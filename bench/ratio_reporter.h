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
  // The time of the benchmark called `name`: its median when it ran with repetitions, else
  // its one run (whatever suffix, such as /real_time, the name took); 0 when it did not run.
  double TimeOf(const std::string& name) const {
    for (const auto& [key, time] : times_)
      if (key.rfind(name, 0) == 0 && key.size() >= 7 && key.compare(key.size() - 7, 7, "_median") == 0)
        return time;
    for (const auto& [key, time] : times_)
      if (key == name || key.rfind(name + "/", 0) == 0) return time;
    return 0;
  }

 private:
  std::map<std::string, double> times_;
};
