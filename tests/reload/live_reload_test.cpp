// Viewers on copies of one demo folder, watched while they play area 16: each scripted edit
// is reloaded once its writes have settled, and the frames from then on equal those of a fresh
// start on the edited folder sought to the same row. Time is a fake clock moved by the test;
// inotify queues each change as the call making it returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/asset_loading.h"
#include "core/live_reload.h"
#include "core/playback.h"
#include "core/viewer.h"
#include "data/text_output.h"
#include "objects/playfield.h"
#include "objects/sprite_tables.h"
#include "tests/core/fake_clock.h"
#include "tests/demo_playback/frame_hash.h"
#include "tests/support/bmp_files.h"
#include "tests/support/scratch_folder.h"
#include "tools/demo_data/demo_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t Area = 16;
constexpr std::int32_t EditRow = 200;
constexpr int EditSubStep = 3;       // the frames of the row played when the edit is saved
constexpr int FramesCompared = 24;   // three rows after the reload
constexpr std::uint32_t FrameMsOnFakeClock = 34;
// A change is seen by the poll of the next frame and read once the quiet spell has passed.
constexpr int SettleFrames = static_cast<int>(SettleMs / FrameMsOnFakeClock) + 2;

std::uint64_t FrameHash(const gfx::Bitmap& frame) {
  std::uint64_t hash = FrameHashStart;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) hash = HashRgbPixel(hash, frame.PixelAt(x, y));
  return hash;
}

class FrameLog final : public FrameSink {
 public:
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override {
    infos.push_back(info);
    hashes.push_back(FrameHash(frame));
  }
  std::vector<FrameInfo> infos;
  std::vector<std::uint64_t> hashes;
};

// One start of the viewer on a folder, without a window and unpaced, watching it if asked.
struct WatchedStart {
  WatchedStart(const fs::path& folder, bool watch, EscapeKey* escape = nullptr) {
    viewer = std::make_unique<Viewer>(folder, ViewerServices{nullptr, &clock, escape, true});
    frames = static_cast<FrameLog*>(&viewer->pipeline.Add(std::make_unique<FrameLog>()));
    NoProgress progress;
    LoadViewerFiles(*viewer, progress);
    if (!watch) return;
    std::string error;
    auto folderWatch = gfx::StartFolderWatch(folder, error);
    EXPECT_NE(folderWatch, nullptr) << error;
    reload = std::make_unique<LiveReload>(*viewer, std::move(folderWatch), clock);
    viewer->liveReload = reload.get();
  }

  FakeClock clock;
  std::unique_ptr<Viewer> viewer;
  FrameLog* frames = nullptr;
  std::unique_ptr<LiveReload> reload;
};

void StepUntil(Playback& playback, std::int32_t row, int subStep) {
  while (!(playback.Row() == row && playback.SubStep() == subStep) && playback.Step()) {
  }
}

// A watched start playing area 16, stopped before the given frame.
struct WatchedPlayback {
  WatchedPlayback(const fs::path& folder, std::int32_t row, int subStep)
      : run(folder, true), playback(*run.viewer, Area) {
    StepUntil(playback, row, subStep);
  }
  WatchedStart run;
  Playback playback;
};

// A frame and the clock moving on by a frame's time, as paced playback would.
void StepFrames(WatchedStart& run, Playback& playback, int frames) {
  for (int i = 0; i < frames; ++i) {
    run.clock.now += FrameMsOnFakeClock;
    playback.Step();
  }
}

std::string ReadText(const fs::path& path) { return test_support::ReadFile(path); }

// Truncated and written again through the same file.
void WriteInPlace(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
void WriteInPlace(const fs::path& path, const test_support::Bytes& bytes) {
  WriteInPlace(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// As an editor saves: the whole new text beside the file, renamed over it.
void ReplaceByRename(const fs::path& path, const std::string& text) {
  const fs::path swap = path.string() + ".swp";
  { std::ofstream(swap, std::ios::binary) << text; }
  fs::rename(swap, path);
}

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(by, at)) != std::string::npos; at = next + by.size())
    parts.push_back(text.substr(at, next - at));
  parts.push_back(text.substr(at));
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& by) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : by) + parts[i];
  return text;
}

// The text with field `field` of line `line` (0 first) replaced; lines end as given.
std::string WithField(const std::string& text, const std::string& lineEnd, int line, int field,
                      const std::string& value) {
  std::vector<std::string> lines = Split(text, lineEnd);
  std::vector<std::string> fields = Split(lines.at(line), ",");
  fields.at(field) = value;
  lines[line] = Joined(fields, ",");
  return Joined(lines, lineEnd);
}

bool SamePixels(const gfx::Bitmap* a, const gfx::Bitmap* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x)
      if (a->PixelAt(x, y) != b->PixelAt(x, y)) return false;
  return true;
}

// A ground object on screen at the edit: the slot of one spawned from the ground table.
const ObjectSlot* GroundObjectOnScreen(const Viewer& viewer) {
  for (const ObjectSlot& slot : viewer.objectSlots)
    if (SlotInUse(slot) && !slot.fromMoverTable && slot.delay == 0 && slot.y > 0 &&
        slot.y < ScreenHeight)
      return &slot;
  return nullptr;
}

constexpr int EditColumn = 10;
constexpr int RowsAboveEdit = 4;  // a row drawn 32 frames before the edit, still on screen

// Each edit is made on the watched folder while the viewer plays; the viewer tells what is on
// screen, so that the edit shows.
struct Edit {
  const char* name;
  std::function<void(const fs::path& folder, Viewer& viewer)> save;
};

const Edit Edits[] = {
    {"a map cell, saved by rename",
     [](const fs::path& folder, Viewer& viewer) {
       const int row = EditRow + RowsAboveEdit;
       const std::int32_t old = MapGridCell(viewer.mapGrid, EditColumn, row);
       int tile = 0;
       while (tile < TileCount &&
              (viewer.surfaces.TileSet[tile].Bitmap() == nullptr ||
               SamePixels(viewer.surfaces.TileSet[tile].Bitmap(),
                          viewer.surfaces.TileSet[old & 0xFFF].Bitmap())))
         ++tile;
       ASSERT_LT(tile, TileCount);
       const fs::path map = folder / MapGridFileName;
       ReplaceByRename(map, WithField(ReadText(map), "\r\n", row, EditColumn, std::to_string(tile)));
     }},
    {"a ground record's position",
     [](const fs::path& folder, Viewer& viewer) {
       const ObjectSlot* slot = GroundObjectOnScreen(viewer);
       ASSERT_NE(slot, nullptr);
       const int record = static_cast<int>(slot->recordNo);
       const int xTile = viewer.groundObjectTable.xTile[record];
       const fs::path table = folder / GroundObjectFileName;
       constexpr int XTileField = 3;
       WriteInPlace(
           table, WithField(ReadText(table), "\n", record, XTileField,
                            std::to_string(xTile > 10 ? xTile - 6 : xTile + 6)));
     }},
    {"a tile bitmap rewritten in place",
     [](const fs::path& folder, Viewer& viewer) {
       const int tile = MapGridCell(viewer.mapGrid, EditColumn, EditRow + RowsAboveEdit) & 0xFFF;
       WriteInPlace(
           folder / TileFileName(tile),
           test_support::MakeBmp24(8, 8, [](int x, int y) { return 0x102030u * (x + y + 1); }));
     }},
    {"a tile bitmap deleted",
     [](const fs::path& folder, Viewer& viewer) {
       const int tile = MapGridCell(viewer.mapGrid, EditColumn, EditRow + RowsAboveEdit) & 0xFFF;
       fs::remove(folder / TileFileName(tile));
     }},
    {"a glyph of the row labels",
     [](const fs::path& folder, Viewer& viewer) {
       constexpr int FirstGlyphCharacter = ' ';
       // The first digit of the label just drawn.
       const int digit = '0' + EditRow / 100 - FirstGlyphCharacter;
       const gfx::Bitmap* glyph = viewer.surfaces.GlyphSet[digit].Bitmap();
       ASSERT_NE(glyph, nullptr);
       WriteInPlace(folder / GlyphFileName(digit % GlyphFiles),
                    test_support::MakeBmp24(glyph->Width(), glyph->Height(),
                                            [](int x, int y) { return (x ^ y) % 2 ? 0xFFFFFFu : 0u; }));
     }},
    {"a sprite on screen, its mask removed to be made again",
     [](const fs::path& folder, Viewer& viewer) {
       const ObjectSlot* slot = GroundObjectOnScreen(viewer);
       ASSERT_NE(slot, nullptr);
       const gfx::Bitmap* image = viewer.surfaces.SpriteImages[ObjectVariant][slot->kind].Bitmap();
       ASSERT_NE(image, nullptr);
       fs::remove(folder / MaskFileName(slot->kind, ObjectVariant));
       WriteInPlace(
           folder / SpriteFileName(slot->kind, ObjectVariant),
           test_support::MakeBmp24(image->Width(), image->Height(),
                                   [](int x, int) { return x % 2 == 0 ? 0xFFFFFFu : 0u; }));
     }},
    {"a record table that does not parse",
     [](const fs::path& folder, Viewer&) {
       WriteInPlace(folder / GroundObjectFileName, std::string("kind,name\n\x01\xff,,,\"\n9,", 18));
     }},
};

class LiveReloadTest : public ::testing::Test {
 protected:
  // The demo folder, started once so that its masks are there: every case copies it.
  static void SetUpTestSuite() {
    scratch_ = new test_support::ScratchFolder("live-reload");
    demo::WriteOptions options;
    options.outputDir = (scratch_->Path() / "demo").string();
    std::string error;
    ASSERT_TRUE(demo::WriteDemoFolder(options, error)) << error;
    WatchedStart first(options.outputDir, false);
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }

  static fs::path Copy(const std::string& name) {
    const fs::path folder = scratch_->Path() / name;
    fs::remove_all(folder);
    fs::copy(scratch_->Path() / "demo", folder, fs::copy_options::recursive);
    return folder;
  }

  static test_support::ScratchFolder* scratch_;
};

test_support::ScratchFolder* LiveReloadTest::scratch_ = nullptr;

// The frames of a fresh start on the folder, from the first of `row` on.
std::vector<std::uint64_t> FreshStartFrames(const fs::path& folder, std::int32_t row, int count) {
  WatchedStart fresh(folder, false);
  Playback playback(*fresh.viewer, Area);
  playback.SeekTo(row);
  for (int i = 0; i < count; ++i) playback.Step();
  return fresh.frames->hashes;
}

std::vector<std::uint64_t> From(const std::vector<std::uint64_t>& hashes, std::size_t first) {
  return {hashes.begin() + static_cast<std::ptrdiff_t>(std::min(first, hashes.size())),
          hashes.end()};
}

TEST_F(LiveReloadTest, EachEditShowsAsOnAFreshStartAtTheRowOnScreen) {
  for (const Edit& edit : Edits) {
    SCOPED_TRACE(edit.name);
    const fs::path folder = Copy("edit");
    WatchedPlayback watched(folder, EditRow, EditSubStep);
    auto& [run, playback] = watched;
    const std::size_t rowStart = run.frames->hashes.size() - EditSubStep;
    const std::uint64_t beforeEdit = run.frames->hashes[rowStart];

    edit.save(folder, *run.viewer);
    if (HasFatalFailure()) return;
    // The frames go on while the writes settle; the first poll after the spell reloads.
    StepFrames(run, playback, SettleFrames);
    ASSERT_EQ(run.reload->Reloads(), 1);
    const std::size_t reloadedAt = run.frames->hashes.size() - 1;
    EXPECT_EQ(run.frames->infos[reloadedAt].row, EditRow) << "the row on screen again";
    EXPECT_EQ(run.frames->infos[reloadedAt].subStep, 0);
    StepFrames(run, playback, FramesCompared - 1);

    const std::vector<std::uint64_t> after = From(run.frames->hashes, reloadedAt);
    EXPECT_NE(after.front(), beforeEdit) << "the edit shows";
    EXPECT_EQ(after, FreshStartFrames(folder, EditRow, FramesCompared));

    // Its own mask write, read by the next polls, is no change.
    StepFrames(run, playback, SettleFrames);
    EXPECT_EQ(run.reload->Reloads(), 1);
  }
}

TEST_F(LiveReloadTest, AMaskWrittenOnReloadIsKeptAndReadByTheNextStart) {
  const fs::path folder = Copy("mask");
  WatchedPlayback watched(folder, EditRow, EditSubStep);
  auto& [run, playback] = watched;
  const ObjectSlot* slot = GroundObjectOnScreen(*run.viewer);
  ASSERT_NE(slot, nullptr);
  const fs::path mask = folder / MaskFileName(slot->kind, ObjectVariant);
  fs::remove(mask);
  fs::last_write_time(folder / SpriteFileName(slot->kind, ObjectVariant),
                      fs::file_time_type::clock::now());
  StepFrames(run, playback, SettleFrames);
  EXPECT_EQ(run.reload->Reloads(), 1);
  EXPECT_TRUE(fs::exists(mask));
}

TEST_F(LiveReloadTest, ABurstOfWritesIsReadOnceAfterTheLast) {
  const fs::path folder = Copy("burst");
  WatchedPlayback watched(folder, EditRow, 0);
  auto& [run, playback] = watched;
  const std::string table = ReadText(folder / GroundObjectFileName);
  // Written in five parts, a frame apart: each part starts the quiet spell again.
  for (std::size_t part = 1; part <= 5; ++part) {
    WriteInPlace(folder / GroundObjectFileName, table.substr(0, table.size() * part / 5));
    StepFrames(run, playback, 1);
  }
  EXPECT_EQ(run.reload->Reloads(), 0);
  StepFrames(run, playback, SettleFrames);
  EXPECT_EQ(run.reload->Reloads(), 1);
  EXPECT_EQ(run.reload->Note(), "reloaded ground_chr_data.csv: 0 findings");
}

TEST_F(LiveReloadTest, FilesTheViewerNeverReadsNeitherReloadNorDelay) {
  const fs::path folder = Copy("unread");
  WatchedPlayback watched(folder, EditRow, 0);
  auto& [run, playback] = watched;
  const fs::path swap = folder / "bmp/map/.585.bmp.swp";
  for (int frame = 0; frame < SettleFrames; ++frame) {
    WriteInPlace(swap, std::to_string(frame));
    StepFrames(run, playback, 1);
  }
  EXPECT_EQ(run.reload->Reloads(), 0);
  // A save while the swap file goes on changing every frame.
  WriteInPlace(folder / MapGridFileName, ReadText(folder / MapGridFileName));
  for (int frame = 0; frame < SettleFrames; ++frame) {
    WriteInPlace(swap, std::to_string(frame));
    StepFrames(run, playback, 1);
  }
  EXPECT_EQ(run.reload->Reloads(), 1);
  EXPECT_EQ(run.reload->Note(), "reloaded area_mapdata.csv: 0 findings");
}

TEST_F(LiveReloadTest, AHalfWrittenTableIsPlayedAsReadWithTheCheckFindingsForIt) {
  const fs::path folder = Copy("half");
  WatchedPlayback watched(folder, EditRow, 0);
  auto& [run, playback] = watched;
  // Cut inside the fourth record, with a field that is no number, as an editor's first write
  // might leave it.
  const std::string table = ReadText(folder / GroundObjectFileName);
  std::size_t fourth = 0;
  for (int line = 0; line < 4; ++line) fourth = table.find('\n', fourth) + 1;
  WriteInPlace(folder / GroundObjectFileName, table.substr(0, fourth) + "9,barracks,-,2x3");
  StepFrames(run, playback, SettleFrames);
  ASSERT_EQ(run.reload->Reloads(), 1);
  EXPECT_EQ(run.reload->Note(), "reloaded ground_chr_data.csv: 3 findings");
  EXPECT_EQ(run.reload->Findings(),
            (std::vector<std::string>{
                "warning: ground_chr_data.csv:5: record 4: xTile \"2x3\": not a number; reads as 2",
                "error: ground_chr_data.csv:5: record 4: cut short after field 4 of 8; the missing "
                "fields read as 0, and its trigger still fires",
                "note: ground_chr_data.csv: holds 4 of 387 records; records 5 to 387 are empty and "
                "spawn nothing"}));
  EXPECT_EQ(run.viewer->groundObjectTable.xTile[4], 2) << "played as read";
  EXPECT_EQ(run.viewer->groundObjectTable.kindCode[5], 0);
  StepFrames(run, playback, SubStepsPerRow);
}

TEST_F(LiveReloadTest, APausedPlaybackShowsTheReloadAtOnceAndStaysPaused) {
  const fs::path folder = Copy("paused");
  FakeClock* clock = nullptr;
  // Escape down for 5 ms at 1000 ms: the playback pauses after the frame played then.
  struct Key final : EscapeKey {
    FakeClock** clock;
    bool IsDown() override { return (*clock)->now >= 1000 && (*clock)->now < 1005; }
  } escape;
  escape.clock = &clock;
  WatchedStart run(folder, true, &escape);
  clock = &run.clock;
  Playback playback(*run.viewer, Area);
  StepUntil(playback, EditRow, EditSubStep);
  run.clock.now = 1000;
  playback.Step();
  ASSERT_TRUE(run.viewer->controller.Paused());
  const std::size_t handed = run.frames->hashes.size();

  Edits[0].save(folder, *run.viewer);
  for (int poll = 0; poll < 1000 && run.reload->Reloads() == 0; ++poll) playback.Step();
  ASSERT_EQ(run.reload->Reloads(), 1);
  ASSERT_EQ(run.frames->hashes.size(), handed + 1) << "one frame shown for the reload";
  EXPECT_TRUE(run.viewer->controller.Paused());
  EXPECT_EQ(run.viewer->controller.notice, "reloaded area_mapdata.csv: 0 findings")
      << "the status line's note";
  for (int poll = 0; poll < 100; ++poll) playback.Step();
  EXPECT_EQ(run.frames->hashes.size(), handed + 1) << "and the pause goes on";
  EXPECT_EQ(run.frames->hashes.back(), FreshStartFrames(folder, EditRow, 1).front());
}

TEST_F(LiveReloadTest, AtThePromptTheNextAreaStartsOnTheEditedDataWithoutANote) {
  const fs::path folder = Copy("prompt");
  WatchedStart run(folder, true);
  const fs::path map = folder / MapGridFileName;
  ReplaceByRename(map, WithField(ReadText(map), "\r\n", EditRow, EditColumn, "7"));
  Playback playback(*run.viewer, Area);
  EXPECT_EQ(run.reload->Reloads(), 1);
  EXPECT_EQ(run.reload->Note(), "");
  EXPECT_EQ(MapGridCell(run.viewer->mapGrid, EditColumn, EditRow), 7);
}

}  // namespace
