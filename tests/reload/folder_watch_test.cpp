// The folder watcher on a scratch folder: writes, replaces by rename, removals and new folders,
// at the top and below. inotify queues an event as the call that causes it returns; Windows
// may report it a little later, so a change awaited is polled for until a deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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

  // Every change reported until `path` is, or the whole folder, or until the deadline.
  std::vector<std::string> PollUntil(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<std::string> changed;
    for (;;) {
      watch_->Poll(changed);
      if (std::find(changed.begin(), changed.end(), path) != changed.end() ||
          std::find(changed.begin(), changed.end(), "") != changed.end() ||
          std::chrono::steady_clock::now() > deadline) {
        return changed;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  bool Saw(const std::string& path) {
    const std::vector<std::string> changed = PollUntil(path);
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
}

TEST_F(FolderWatchTest, AFolderRenamedWithinTheTreeReportsUnderItsNewName) {
  fs::rename(scratch_.Path() / "bmp/map", scratch_.Path() / "bmp/tiles");
  EXPECT_TRUE(Saw("bmp/tiles"));
  scratch_.Write("bmp/tiles/001.bmp", "tile");
  const std::vector<std::string> changed = PollUntil("bmp/tiles/001.bmp");
  EXPECT_FALSE(changed.empty());
  for (const std::string& path : changed) EXPECT_EQ(path, "bmp/tiles/001.bmp");
}

// More changes than the watcher holds between two polls: lost ones make the whole folder count
// as changed, never a silent gap.
TEST_F(FolderWatchTest, ABurstIsReportedInFullOrAsTheWholeFolder) {
  std::vector<std::string> written;
  for (int i = 0; i < 600; ++i) {
    written.push_back("bmp/map/a-burst-of-writes-with-long-names-" + std::to_string(i) + ".bmp");
    scratch_.Write(written.back(), "tile");
  }
  const std::vector<std::string> changed = PollUntil(written.back());
  if (std::find(changed.begin(), changed.end(), "") != changed.end()) return;
  for (const std::string& path : written) {
    EXPECT_NE(std::find(changed.begin(), changed.end(), path), changed.end()) << path;
  }
}

TEST(FolderWatch, AFolderThatIsNotThereIsRefusedWithItsReason) {
  const test_support::ScratchFolder scratch("folder-watch-missing");
  std::string error;
  EXPECT_EQ(gfx::StartFolderWatch(scratch.Path() / "none", error), nullptr);
  EXPECT_NE(error, "");
}

}  // namespace
