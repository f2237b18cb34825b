// Viewers in one process on generated demo folders: area 16 frame for frame as the viewer
// showed it before its state moved into one object (first and second start), and two viewers
// on different folders, stepped in turns, giving exactly the frames each gives alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "core/playback.h"
#include "core/viewer.h"
#include "platform/png_writer.h"
#include "tests/demo_playback/frame_hash.h"
#include "tests/support/scratch_folder.h"
#include "tools/demo_data/demo_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t ShortArea = 16;
constexpr std::uint64_t OtherSeed = 2;
constexpr std::int32_t OtherArea = 15;

struct Expected {
  std::vector<std::uint64_t> firstStart, secondStart;
};

// The committed fingerprints, taken from the captures of the earlier build.
Expected ReadExpected() {
  Expected expected;
  std::ifstream in(KORVANE_AREA16_FRAMES);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string frame, first, second;
    fields >> frame >> first >> second;
    expected.firstStart.push_back(std::stoull(first, nullptr, 16));
    expected.secondStart.push_back(std::stoull(second, nullptr, 16));
  }
  return expected;
}

// Fingerprints every frame handed on. Given expectations, it writes the first frame that
// differs to the working folder as a PNG, for a look at what moved.
class HashingSink final : public FrameSink {
 public:
  HashingSink(std::string label, const std::vector<std::uint64_t>* expected)
      : label_(std::move(label)), expected_(expected) {}

  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override {
    std::uint64_t hash = FrameHashStart;
    for (int y = 0; y < frame.Height(); ++y) {
      const gfx::Colorref* row = frame.Row(y);
      for (int x = 0; x < frame.Width(); ++x) {
        const gfx::Colorref c = row[x];
        hash = HashRgbPixel(hash, std::uint32_t{gfx::RedOf(c)} << 16 |
                                      std::uint32_t{gfx::GreenOf(c)} << 8 | gfx::BlueOf(c));
      }
    }
    const std::size_t k = hashes.size();
    hashes.push_back(hash);
    if (expected_ == nullptr || !firstDifference.empty()) return;
    if (k < expected_->size() && (*expected_)[k] == hash) return;
    char name[96];
    std::snprintf(name, sizeof name, "%s-area%d-row%d-step%d-frame-%06zu.png", label_.c_str(),
                  info.area, info.row, info.subStep, k);
    firstDifference = (fs::current_path() / name).string();
    gfx::WritePng(frame, firstDifference);
  }

  std::vector<std::uint64_t> hashes;
  std::string firstDifference;

 private:
  std::string label_;
  const std::vector<std::uint64_t>* expected_;
};

class SilentOutput final : public TextOutput {
 public:
  void SetTextPosition(int, int) override {}
  void PrintText(std::string_view) override {}
};

struct ViewerRun {
  std::unique_ptr<Viewer> viewer;
  HashingSink* frames = nullptr;
};

// A viewer with no window, unpaced, loaded from the folder: a start of the program.
ViewerRun Start(const fs::path& folder, const std::string& label,
                const std::vector<std::uint64_t>* expected = nullptr, PlaybackKeys* keys = nullptr) {
  ViewerRun run;
  run.viewer = std::make_unique<Viewer>(folder, ViewerServices{nullptr, nullptr, nullptr, true, keys});
  run.frames = static_cast<HashingSink*>(
      &run.viewer->pipeline.Add(std::make_unique<HashingSink>(label, expected)));
  SilentOutput progress;
  LoadViewerFiles(*run.viewer, progress);
  return run;
}

fs::path DemoFolder(const test_support::ScratchFolder& scratch, const std::string& name,
                    std::uint64_t seed) {
  demo::WriteOptions options;
  options.outputDir = (scratch.Path() / name).string();
  options.seed = seed;
  std::string error;
  EXPECT_TRUE(demo::WriteDemoFolder(options, error)) << error;
  return options.outputDir;
}

// With KORVANE_FRAMES_OUT set, the fingerprints seen are written there in the committed
// file's format: for new ones after a deliberate change of the demo data or the frames.
void WriteSeen(const std::vector<std::uint64_t>& first, const std::vector<std::uint64_t>& second) {
  const char* out = std::getenv("KORVANE_FRAMES_OUT");
  if (out == nullptr) return;
  std::FILE* file = std::fopen(out, "w");
  ASSERT_NE(file, nullptr) << out;
  std::fprintf(file,
               "# Area 16 of the demo data (seed 1), every frame as FrameHash: frame, "
               "first start, second start.\n");
  for (std::size_t k = 0; k < first.size() && k < second.size(); ++k)
    std::fprintf(file, "%06zu %016llx %016llx\n", k, static_cast<unsigned long long>(first[k]),
                 static_cast<unsigned long long>(second[k]));
  std::fclose(file);
}

void ExpectFrames(const ViewerRun& run, const std::vector<std::uint64_t>& expected) {
  EXPECT_EQ(run.frames->hashes.size(), expected.size());
  EXPECT_EQ(run.frames->firstDifference, "") << "first differing frame written there";
}

}  // namespace

TEST(ViewerFrames, AreaSixteenFrameForFrameOnFirstAndSecondStart) {
  const Expected expected = ReadExpected();
  ASSERT_EQ(expected.firstStart.size(), 2360u);
  test_support::ScratchFolder scratch("viewer-frames");
  const fs::path demo = DemoFolder(scratch, "demo", demo::DefaultSeed);

  // The first start generates the masks; its last one stays in the frame buffer's corner.
  const ViewerRun first = Start(demo, "first", &expected.firstStart);
  PlayRows(*first.viewer, ShortArea);
  ExpectFrames(first, expected.firstStart);

  const ViewerRun second = Start(demo, "second", &expected.secondStart);
  PlayRows(*second.viewer, ShortArea);
  ExpectFrames(second, expected.secondStart);
  WriteSeen(first.frames->hashes, second.frames->hashes);
}

TEST(ViewerFrames, TwoViewersSteppedInTurnsGiveTheFramesEachGivesAlone) {
  const Expected expected = ReadExpected();
  test_support::ScratchFolder scratch("two-viewers");
  const ViewerRun otherAlone = Start(DemoFolder(scratch, "other-alone", OtherSeed), "other-alone");
  PlayRows(*otherAlone.viewer, OtherArea);

  const ViewerRun demo =
      Start(DemoFolder(scratch, "demo", demo::DefaultSeed), "demo", &expected.firstStart);
  const ViewerRun other =
      Start(DemoFolder(scratch, "other", OtherSeed), "other", &otherAlone.frames->hashes);
  Playback demoPlayback(*demo.viewer, ShortArea);
  Playback otherPlayback(*other.viewer, OtherArea);
  bool demoPlays = true, otherPlays = true;
  while (demoPlays || otherPlays) {
    if (demoPlays) demoPlays = demoPlayback.Step();
    if (otherPlays) otherPlays = otherPlayback.Step();
  }
  EXPECT_TRUE(demoPlayback.Finished());
  ExpectFrames(demo, expected.firstStart);
  ExpectFrames(other, otherAlone.frames->hashes);
  // The other seed makes other pictures: the check above could not pass by sharing state.
  EXPECT_NE(otherAlone.frames->hashes.front(), expected.firstStart.front());
}

namespace {

// Page Down pressed once the given number of frames has been handed on by `viewer`.
class SkipAtFrame final : public PlaybackKeys {
 public:
  explicit SkipAtFrame(std::uint64_t frame) : frame_(frame) {}
  gfx::ViewerKey NextKey() override {
    if (pressed_ || viewer == nullptr || viewer->pipeline.FramesHanded() < frame_)
      return gfx::ViewerKey::None;
    pressed_ = true;
    return gfx::ViewerKey::Next;
  }
  bool TabHeld() override { return false; }
  void DropPendingKey() override {}
  const Viewer* viewer = nullptr;

 private:
  std::uint64_t frame_;
  bool pressed_ = false;
};

// The rows of the frames handed on, beside their fingerprints.
class RowSink final : public FrameSink {
 public:
  void OnFrame(const FrameInfo& info, const gfx::Bitmap&) override {
    rows.push_back({info.row, info.subStep});
  }
  std::vector<std::pair<std::int32_t, int>> rows;
};

// The full playback's frames from the first frame of `row` on.
std::vector<std::uint64_t> FramesFrom(const ViewerRun& full, const RowSink& rows, std::int32_t row) {
  for (std::size_t k = 0; k < rows.rows.size(); ++k)
    if (rows.rows[k] == std::pair<std::int32_t, int>{row, 0})
      return {full.frames->hashes.begin() + static_cast<std::ptrdiff_t>(k), full.frames->hashes.end()};
  ADD_FAILURE() << "no frame of row " << row;
  return {};
}

}  // namespace

TEST(ViewerFrames, StartingAtARowShowsTheFramesOfAFullPlaybackFromThatRowOn) {
  test_support::ScratchFolder scratch("start-row");
  const fs::path demo = DemoFolder(scratch, "demo", demo::DefaultSeed);
  Start(demo, "masks");  // the masks are written; every later start reads them
  struct Area {
    std::int32_t area;
    std::vector<std::int32_t> rows;
  };
  // Rows just below the first, past a buffer's height of frames, where the map runs out, and
  // the last; area 15 seeks through a whole area of objects.
  for (const Area& a : {Area{16, {255, 254, 230, 200, 47, 0, -39}}, Area{15, {40}}}) {
    const ViewerRun full = Start(demo, "full");
    auto& rows = static_cast<RowSink&>(full.viewer->pipeline.Add(std::make_unique<RowSink>()));
    PlayRows(*full.viewer, a.area);
    for (std::int32_t row : a.rows) {
      const std::vector<std::uint64_t> expected = FramesFrom(full, rows, row);
      const ViewerRun seeking = Start(demo, "from-row-" + std::to_string(row), &expected);
      EXPECT_TRUE(PlayRowsFrom(*seeking.viewer, a.area, row));
      ExpectFrames(seeking, expected);
    }
  }
}

TEST(ViewerFrames, PageDownSkipsThirtyTwoRowsAndGoesOnAsAFullPlaybackFromThere) {
  test_support::ScratchFolder scratch("skip-ahead");
  const fs::path demo = DemoFolder(scratch, "demo", demo::DefaultSeed);
  Start(demo, "masks");
  const ViewerRun full = Start(demo, "full");
  auto& rows = static_cast<RowSink&>(full.viewer->pipeline.Add(std::make_unique<RowSink>()));
  PlayRows(*full.viewer, ShortArea);

  // Handed on: frames 0..19, the last of them row 253 sub-step 3; the skip lands on the first
  // frame of the row 32 below.
  constexpr std::uint64_t PressedAt = 20;
  SkipAtFrame keys(PressedAt);
  const ViewerRun skipping = Start(demo, "skipping", nullptr, &keys);
  keys.viewer = skipping.viewer.get();
  auto& skippedRows = static_cast<RowSink&>(skipping.viewer->pipeline.Add(std::make_unique<RowSink>()));
  PlayRows(*skipping.viewer, ShortArea);
  ASSERT_GT(skippedRows.rows.size(), PressedAt);
  EXPECT_EQ(skippedRows.rows[PressedAt - 1], (std::pair<std::int32_t, int>{253, 3}));
  EXPECT_EQ(skippedRows.rows[PressedAt], (std::pair<std::int32_t, int>{253 - SkipRows, 0}));
  EXPECT_EQ(skipping.frames->hashes.size(),
            full.frames->hashes.size() - (SkipRows * SubStepsPerRow - 4));
  const std::vector<std::uint64_t> expected = FramesFrom(full, rows, 253 - SkipRows);
  const std::vector<std::uint64_t> after(skipping.frames->hashes.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                         skipping.frames->hashes.end());
  EXPECT_EQ(after, expected);
}
