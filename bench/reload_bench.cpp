// From a save to the edited frame on screen with --watch, headless on the demo data: one
// table or one tile bitmap changed while an area is paused at a row, through the watcher, the
// quiet spell, the reload and the replay of the area to that row. Near the end of area 1 the
// replay runs through about 33,000 frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/demo_folder_for_bench.h"
#include "core/asset_loading.h"
#include "core/live_reload.h"
#include "core/playback.h"
#include "core/viewer.h"
#include "data/ground_object_table.h"
#include "data/text_output.h"

namespace fs = std::filesystem;

namespace {

// Made on first use, removed when the program ends.
struct BenchFolder {
  fs::path path = MakeBenchDemoFolder("reload-bench");
  ~BenchFolder() { fs::remove_all(path); }
};

const fs::path& DemoFolder() {
  static const BenchFolder folder;
  return folder.path;
}

enum EditedFile { GroundTable = 0, TileBitmap = 1 };
constexpr int EditedTile = 585;  // a tile the demo map uses everywhere

// Down for the first look only: the playback pauses after its first frame and stays paused.
class PressedOnce final : public EscapeKey {
 public:
  bool IsDown() override { return !pressed_ && (pressed_ = true); }

 private:
  bool pressed_ = false;
};

class CountingSink final : public FrameSink {
 public:
  void OnFrame(const FrameInfo&, const gfx::Bitmap&) override { frames += 1; }
  std::uint64_t frames = 0;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves the file again with one byte more or less at its end: a change to read each time,
// which leaves what the viewer reads of it as it was.
void Save(const fs::path& path, const std::string& original, bool longer) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << original << (longer ? "\n" : "");
}

void BM_SaveToEditedFrame(benchmark::State& state) {
  const auto area = static_cast<std::int32_t>(state.range(0));
  const auto row = static_cast<std::int32_t>(state.range(1));
  const fs::path& demoFolder = DemoFolder();
  const fs::path file = demoFolder / (state.range(2) == GroundTable
                                          ? std::string(GroundObjectFileName)
                                          : TileFileName(EditedTile));
  const std::string original = ReadBytes(file);

  PressedOnce escape;
  Viewer viewer(demoFolder, ViewerServices{nullptr, nullptr, &escape, false});
  auto& shown = static_cast<CountingSink&>(viewer.pipeline.Add(std::make_unique<CountingSink>()));
  NoProgress progress;
  LoadViewerFiles(viewer, progress);
  const std::unique_ptr<LiveReload> reload = StartLiveReload(viewer);
  if (!reload) {
    state.SkipWithError("the demo folder cannot be watched");
    return;
  }
  Playback playback(viewer, area);
  playback.SeekTo(row);
  playback.Step();  // the row on screen, and the pause

  bool longer = true;
  for (auto _ : state) {
    const int reloads = reload->Reloads();
    const std::uint64_t before = shown.frames;
    const auto saved = std::chrono::steady_clock::now();
    Save(file, original, longer);
    longer = !longer;
    while (reload->Reloads() == reloads || shown.frames == before) playback.Step();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - saved).count());
  }
  Save(file, original, false);
}

void Rows(benchmark::internal::Benchmark* bench) {
  for (const int edited : {GroundTable, TileBitmap}) {
    bench->Args({16, 100, edited});
    bench->Args({8, AreaStartRow(8) - 128, edited});
    bench->Args({1, AreaStartRow(1) - 8, edited});
    bench->Args({1, 10, edited});  // near the end of area 1
  }
  bench->ArgNames({"area", "row", "file"});
}
BENCHMARK(BM_SaveToEditedFrame)
    ->Apply(Rows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
