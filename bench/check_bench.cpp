// The check of the demo data folder with warm file caches: it is to stay under 100 ms. The
// folder is generated once per run.
#include <benchmark/benchmark.h>

#include "bench/demo_folder_for_bench.h"
#include "core/data_check.h"

namespace {

std::filesystem::path demoFolder;

void BM_CheckDemoFolder(benchmark::State& state) {
  for (auto _ : state) {
    const CheckReport report = CheckDataFolder(demoFolder);
    benchmark::DoNotOptimize(report.findings.data());
  }
}
BENCHMARK(BM_CheckDemoFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  demoFolder = MakeBenchDemoFolder("check-bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(demoFolder);
  return 0;
}
