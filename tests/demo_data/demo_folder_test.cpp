// The written demo folder: its layout, its pictures, the command line and the safe replacement of OUT.
#include "tools/demo_data/demo_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "demo_test_support.h"

namespace {

namespace fs = std::filesystem;
using demo_test::ReadBmp;

// Looks at the folder itself and not below it, so counting in "bmp" leaves out the tiles and
// glyphs in its subfolders.
int CountFiles(const fs::path& dir, const std::string& extension) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == extension) ++count;
  return count;
}

// The tests share one generated folder, since writing more than a thousand files for each would be
// slow. They must only read it; tests that write use their own scratch folder.
class DemoFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must come before Out() is called, which goes through this pointer.
    scratch_ = new test_support::ScratchFolder();
    std::string error;
    ASSERT_TRUE(demo::WriteDemoFolder({Out().string(), demo::DefaultSeed, false}, error)) << error;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static fs::path Out() { return scratch_->Path() / "out"; }
  static test_support::ScratchFolder* scratch_;
};
test_support::ScratchFolder* DemoFolder::scratch_ = nullptr;

TEST_F(DemoFolder, HoldsEveryFileTheViewerLoadsAndNoMasks) {
  EXPECT_EQ(CountFiles(Out() / "bmp/map", ".bmp"), 701);
  EXPECT_TRUE(fs::exists(Out() / "bmp/map/000.bmp"));
  EXPECT_TRUE(fs::exists(Out() / "bmp/map/700.bmp"));
  // 48 sprites with 8 pictures each.
  EXPECT_EQ(CountFiles(Out() / "bmp", ".bmp"), 384);
  EXPECT_TRUE(fs::exists(Out() / "bmp/chr01-1.bmp"));
  EXPECT_TRUE(fs::exists(Out() / "bmp/chr48-8.bmp"));
  EXPECT_EQ(CountFiles(Out() / "bmp/asc_chr", ".bmp"), 100);
  EXPECT_TRUE(fs::exists(Out() / "bmp/asc_chr/asc_chr99.bmp"));
  // An ASSERT, because is_empty throws when the path does not exist.
  ASSERT_TRUE(fs::is_directory(Out() / "bmp/msk"));
  EXPECT_TRUE(fs::is_empty(Out() / "bmp/msk"));
  for (const char* csv : {"area_mapdata.csv", "ground_chr_data.csv", "vetrinox_move_data.csv"})
    EXPECT_TRUE(fs::is_regular_file(Out() / csv)) << csv;
  // Nothing else at the top and no temporary folder beside OUT.
  EXPECT_EQ(std::distance(fs::directory_iterator(Out()), fs::directory_iterator()), 4);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch_->Path()), fs::directory_iterator()), 1);
}

TEST_F(DemoFolder, TilesAreEightByEightTwentyFourBit) {
  // Every seventh tile, from 0 to 700, gives a sample of 101 files that includes both ends.
  for (int t = 0; t <= 700; t += 7) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.bmp", t);
    const auto bmp = ReadBmp(Out() / "bmp/map" / name);
    ASSERT_TRUE(bmp.valid) << name;
    EXPECT_EQ(bmp.width, 8);
    EXPECT_EQ(bmp.height, 8);
    EXPECT_EQ(bmp.compression, 0u);
  }
}

TEST_F(DemoFolder, TileNumbersShowDifferentPictures) {
  std::set<std::vector<std::uint8_t>> pictures;
  for (int t = 0; t <= 700; ++t) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.bmp", t);
    // Equal pictures collapse in the set, so a size of 701 means that no two tiles look the same.
    pictures.insert(ReadBmp(Out() / "bmp/map" / name).rgb);
  }
  EXPECT_EQ(pictures.size(), 701u);
}

TEST_F(DemoFolder, EverySpriteHasOpaquePixelsAndATransparentRim) {
  for (int n = 1; n <= 48; ++n) {
    for (int v = 1; v <= 8; ++v) {
      char name[16];
      std::snprintf(name, sizeof name, "chr%02d-%d.bmp", n, v);
      const auto bmp = ReadBmp(Out() / "bmp" / name);
      ASSERT_TRUE(bmp.valid) << name;
      EXPECT_EQ(bmp.width % 8, 0) << name;
      EXPECT_EQ(bmp.height % 8, 0) << name;
      int opaque = 0;
      // Pure black is the transparent colour, so a pixel is opaque as soon as one of its three
      // channels is not 0. A 16 x 16 sprite must have between 9 and 255 such pixels.
      for (std::size_t i = 0; i < bmp.rgb.size(); i += 3)
        if (bmp.rgb[i] | bmp.rgb[i + 1] | bmp.rgb[i + 2]) ++opaque;
      EXPECT_GT(opaque, 8) << name;
      EXPECT_LT(opaque, bmp.width * bmp.height) << name << " has no transparent pixel";
    }
  }
}

TEST_F(DemoFolder, SpritesReachedByKindCodesHaveTheirSizes) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"chr14-1.bmp", 16, 16}, Case{"chr17-1.bmp", 16, 16}, Case{"chr12-1.bmp", 16, 16},
                        Case{"chr30-1.bmp", 32, 32}, Case{"chr19-1.bmp", 32, 16}}) {
    const auto bmp = ReadBmp(Out() / "bmp" / c.name);
    EXPECT_EQ(bmp.width, c.width) << c.name;
    EXPECT_EQ(bmp.height, c.height) << c.name;
  }
}

TEST_F(DemoFolder, BlankGlyphIsBlackAndDigitsAreDistinct) {
  const auto blank = ReadBmp(Out() / "bmp/asc_chr/asc_chr00.bmp");
  ASSERT_TRUE(blank.valid);
  EXPECT_EQ(blank.width, 8);
  EXPECT_EQ(blank.height, 8);
  for (std::uint8_t byte : blank.rgb) ASSERT_EQ(byte, 0);

  std::set<std::vector<std::uint8_t>> digits;
  // Glyph numbers follow ASCII less 32: "0" is 48, which gives 16, and the blank glyph 00 is the
  // space.
  for (int g = 16; g <= 25; ++g) {  // "0".."9"
    char name[24];
    std::snprintf(name, sizeof name, "asc_chr%02d.bmp", g);
    const auto bmp = ReadBmp(Out() / "bmp/asc_chr" / name);
    ASSERT_TRUE(bmp.valid) << name;
    EXPECT_EQ(bmp.width, 8);
    int lit = 0;
    for (std::uint8_t byte : bmp.rgb) lit += byte != 0;
    // This counts bytes, three to a pixel, so the bound equals eight fully lit white pixels.
    EXPECT_GT(lit, 3 * 8) << name;
    digits.insert(bmp.rgb);
  }
  EXPECT_EQ(digits.size(), 10u);
}

TEST_F(DemoFolder, SameSeedGivesByteIdenticalFiles) {
  test_support::ScratchFolder again;
  std::string error;
  ASSERT_TRUE(demo::WriteDemoFolder({(again.Path() / "out").string(), demo::DefaultSeed, false}, error)) << error;
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Out())) {
    if (!entry.is_regular_file()) continue;
    // The same relative path below the second folder.
    const fs::path twin = again.Path() / "out" / fs::relative(entry.path(), Out());
    ASSERT_EQ(test_support::ReadFile(entry.path()), test_support::ReadFile(twin)) << entry.path();
    ++compared;
  }
  // 1188 files in all. The total makes sure that the loop did not pass by comparing too few.
  EXPECT_EQ(compared, 701 + 384 + 100 + 3);
}

TEST(DemoFolderWrite, RefusesAnExistingFolderUnlessForced) {
  test_support::ScratchFolder scratch;
  const fs::path out = scratch.Path() / "out";
  fs::create_directories(out);
  { std::ofstream(out / "mine.txt") << "keep"; }
  std::string error;
  EXPECT_FALSE(demo::WriteDemoFolder({out.string(), 5, false}, error));
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  // A refused call must leave the old contents alone.
  EXPECT_TRUE(fs::exists(out / "mine.txt"));

  ASSERT_TRUE(demo::WriteDemoFolder({out.string(), 5, true}, error)) << error;
  // Forcing replaces the folder as a whole instead of writing into it, so a file that is not part
  // of the set disappears.
  EXPECT_FALSE(fs::exists(out / "mine.txt"));
  EXPECT_TRUE(fs::exists(out / "area_mapdata.csv"));
  // Neither the old folder nor a temporary one may remain beside the result.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 1);
}

TEST(DemoFolderWrite, UnwritablePlaceFailsAndLeavesNothing) {
  test_support::ScratchFolder scratch;
  const fs::path blocker = scratch.Path() / "file";
  { std::ofstream(blocker) << "x"; }
  std::string error;
  // The parent of the target is a regular file, so no folder can be made there, whatever rights
  // the user running the test has.
  EXPECT_FALSE(demo::WriteDemoFolder({(blocker / "out").string(), 1, false}, error));
  EXPECT_FALSE(error.empty());
  // The one entry left is the blocking file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 1);
}

TEST(DemoDataProgram, WritesWithASeedAndReportsMisuse) {
  test_support::ScratchFolder scratch;
  const std::string exe = KORVANE_DEMO_DATA_EXE;
  const std::string out = (scratch.Path() / "set").string();
  const std::string quiet = " >/dev/null 2>&1";
  // The shell's exit status is what counts: 0 for success, anything else for failure. The single
  // quotes keep a path with spaces in one argument.
  EXPECT_EQ(std::system((exe + " '" + out + "' --seed 7" + quiet).c_str()), 0);
  EXPECT_TRUE(fs::exists(fs::path(out) / "vetrinox_move_data.csv"));
  EXPECT_NE(std::system((exe + " '" + out + "'" + quiet).c_str()), 0);  // exists, no --force
  EXPECT_EQ(std::system((exe + " '" + out + "' --force" + quiet).c_str()), 0);
  EXPECT_NE(std::system((exe + quiet).c_str()), 0);
  // The misuse calls name a second folder that does not exist, so they cannot fail merely because
  // the target is already there.
  EXPECT_NE(std::system((exe + " '" + out + "2' --seed" + quiet).c_str()), 0);
  EXPECT_NE(std::system((exe + " '" + out + "2' --seed x1" + quiet).c_str()), 0);
  EXPECT_NE(std::system((exe + " '" + out + "2' --bogus" + quiet).c_str()), 0);
  // Arguments must be rejected before anything is written: a missing seed, a seed that is no
  // number and an unknown option all leave no folder behind.
  EXPECT_FALSE(fs::exists(out + "2"));
}

}  // namespace
