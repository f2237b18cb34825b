// The folder watcher on a scratch folder: writes, replaces by rename, removals and new folders,
// at the top and below. inotify queues an event as the call that causes it returns, so each
// poll sees what was done before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder_watch.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class FolderWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.Write("area_mapdata.csv", "1,2\r\n");
    scratch_.Write("bmp/map/000.bmp", "old");
    std::string error;
    watch_ = gfx::StartFolderWatch(scratch_.Path(), error);
    ASSERT_NE(watch_, nullptr) << error;
  }

  std::vector<std::string> Poll() {
    std::vector<std::string> changed;
    watch_->Poll(changed);
    return changed;
  }

  bool Saw(const std::string& path) {
    const std::vector<std::string> changed = Poll();
    return std::find(changed.begin(), changed.end(), path) != changed.end();
  }

  test_support::ScratchFolder scratch_{"folder-watch"};
  std::unique_ptr<gfx::FolderWatch> watch_;
};

TEST_F(FolderWatchTest, ReportsWritesReplacesAndRemovalsAtEveryDepth) {
  EXPECT_EQ(Poll(), std::vector<std::string>{});

  scratch_.Write("area_mapdata.csv", "3,4\r\n");
  EXPECT_TRUE(Saw("area_mapdata.csv"));

  scratch_.Write("bmp/map/000.bmp", "new");
  EXPECT_TRUE(Saw("bmp/map/000.bmp"));

  // As an editor saves: a new file beside the old one, renamed over it.
  scratch_.Write("bmp/map/000.bmp.swp", "newer");
  fs::rename(scratch_.Path() / "bmp/map/000.bmp.swp", scratch_.Path() / "bmp/map/000.bmp");
  EXPECT_TRUE(Saw("bmp/map/000.bmp"));

  fs::remove(scratch_.Path() / "area_mapdata.csv");
  EXPECT_TRUE(Saw("area_mapdata.csv"));
  EXPECT_EQ(Poll(), std::vector<std::string>{});
}

TEST_F(FolderWatchTest, WatchesFoldersMadeOrMovedInAfterTheStart) {
  fs::create_directories(scratch_.Path() / "bmp/msk");
  EXPECT_TRUE(Saw("bmp/msk"));
  scratch_.Write("bmp/msk/chr01-1-ms.bmp", "mask");
  EXPECT_TRUE(Saw("bmp/msk/chr01-1-ms.bmp"));

  // A folder moved in already holds files: the folder itself is reported for them.
  const test_support::ScratchFolder elsewhere("folder-watch-elsewhere");
  elsewhere.Write("asc_chr/asc_chr00.bmp", "glyph");
  fs::rename(elsewhere.Path() / "asc_chr", scratch_.Path() / "bmp/asc_chr");
  EXPECT_TRUE(Saw("bmp/asc_chr"));
  scratch_.Write("bmp/asc_chr/asc_chr01.bmp", "glyph");
  EXPECT_TRUE(Saw("bmp/asc_chr/asc_chr01.bmp"));

  // Moved within the tree: reported under its new name only.
  fs::rename(scratch_.Path() / "bmp/asc_chr", scratch_.Path() / "bmp/glyphs");
  EXPECT_TRUE(Saw("bmp/glyphs"));
  scratch_.Write("bmp/glyphs/asc_chr02.bmp", "glyph");
  const std::vector<std::string> changed = Poll();
  EXPECT_FALSE(changed.empty());
  for (const std::string& path : changed) EXPECT_EQ(path, "bmp/glyphs/asc_chr02.bmp");
}

TEST(FolderWatch, AFolderThatIsNotThereIsRefusedWithItsReason) {
  const test_support::ScratchFolder scratch("folder-watch-missing");
  std::string error;
  EXPECT_EQ(gfx::StartFolderWatch(scratch.Path() / "none", error), nullptr);
  EXPECT_NE(error, "");
}

}  // namespace
