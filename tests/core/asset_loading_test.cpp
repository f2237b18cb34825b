// Asset loading in a scratch data folder: name templates, generated and saved masks, the
// second start loading them, and the entries that stay empty.
#include "core/asset_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/viewer.h"
#include "platform/message_box.h"
#include "tests/core/fake_console.h"
#include "tests/support/bmp_files.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class AssetLoadingTest : public ::testing::Test {
 protected:
  // A viewer as at program start, on the scratch folder and the fake console.
  void Start() {
    viewer =
        std::make_unique<Viewer>(folder.Path(), ViewerServices{&console, nullptr, nullptr, true});
  }
  void WriteBmp24(const std::string& name, int width, int height,
                  const std::vector<gfx::Colorref>& pixels) {
    folder.Write(name, test_support::MakeBmp24(width, height, pixels));
  }
  int MaskFiles() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path() / "bmp/msk"))
      n += entry.is_regular_file();
    return n;
  }
  ViewerSurfaces& S() { return viewer->surfaces; }

  test_support::ScratchFolder folder{"assets"};
  FakeConsole console;
  std::unique_ptr<Viewer> viewer;
};

}  // namespace

TEST(AssetNames, TemplatesReplaceTheirDigitPositions) {
  EXPECT_EQ(TileFileName(7), "bmp/map/007.bmp");
  EXPECT_EQ(TileFileName(700), "bmp/map/700.bmp");
  EXPECT_EQ(SpriteFileName(5, 3), "bmp/chr05-3.bmp");
  EXPECT_EQ(SpriteFileName(48, 8), "bmp/chr48-8.bmp");
  EXPECT_EQ(MaskFileName(5, 3), "bmp/msk/chr05-3-ms.bmp");
  EXPECT_EQ(GlyphFileName(65), "bmp/asc_chr/asc_chr65.bmp");
  EXPECT_EQ(GlyphFileName(165 % 100), GlyphFileName(65));
}

TEST_F(AssetLoadingTest, MissingMasksAreGeneratedSavedAndLoadedOnTheNextStart) {
  const gfx::Colorref o = 0x2040F0;
  // Sprite 1 variant 1: a 2 x 2 picture with one black (transparent) pixel.
  WriteBmp24("bmp/chr01-1.bmp", 2, 2, {0, o, o, o});
  // Sprite 3 variant 2: all black, so its mask is all white.
  WriteBmp24("bmp/chr03-2.bmp", 3, 1, {0, 0, 0});
  WriteBmp24("bmp/map/004.bmp", 8, 8, std::vector<gfx::Colorref>(64, 0x00FF00));
  WriteBmp24("bmp/asc_chr/asc_chr65.bmp", 8, 8, std::vector<gfx::Colorref>(64, 0xFFFFFF));
  fs::create_directories(folder.Path() / "bmp/msk");

  Start();
  LoadAssets(*viewer);
  EXPECT_EQ(MaskFiles(), 2);
  ASSERT_NE(S().SpriteMasks[1][1].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(S().SpriteMasks[1][1].Bitmap()->PixelAt(1, 0), 0u);
  EXPECT_EQ(S().SpriteMasks[1][1].Bitmap()->PixelAt(1, 1), 0u);
  ASSERT_NE(S().SpriteMasks[2][3].Bitmap(), nullptr);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(S().SpriteMasks[2][3].Bitmap()->PixelAt(x, 0), 0xFFFFFFu);
  // The masks piled up in the FrameBuffer's corner and in the back buffer.
  EXPECT_EQ(S().FrameBuffer.Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(console.canvas.backBuffer.PixelAt(2, 0), 0xFFFFFFu);
  EXPECT_EQ(console.canvas.backBuffer.PixelAt(1, 1), 0u);
  EXPECT_NE(S().MaskWorkSurface.Bitmap(), nullptr);
  // Tiles and glyphs; glyph 165 shows glyph 65's file; untouched entries stay empty.
  EXPECT_EQ(S().TileSet[4].Width(), 8);
  EXPECT_EQ(S().TileSet[5].Bitmap(), nullptr);
  ASSERT_NE(S().GlyphSet[165].Bitmap(), nullptr);
  EXPECT_EQ(S().GlyphSet[165].Bitmap()->PixelAt(3, 3), S().GlyphSet[65].Bitmap()->PixelAt(3, 3));
  EXPECT_EQ(S().GlyphSet[66].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteImages[0][1].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteImages[1][0].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteImages[1][49].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteImages[1][50].Bitmap(), nullptr);
  EXPECT_TRUE(S().FrameBuffer.UsesBackBuffer());
  EXPECT_TRUE(S().TileSet[4].UsesBackBuffer());
  EXPECT_EQ(S().TileSet[4].Window(), &console);

  // The next start finds the masks: nothing written, the work surface never loaded.
  const fs::path maskFile = folder.Path() / "bmp/msk/chr01-1-ms.bmp";
  const auto written = fs::last_write_time(maskFile);
  Start();
  LoadAssets(*viewer);
  EXPECT_EQ(MaskFiles(), 2);
  EXPECT_EQ(fs::last_write_time(maskFile), written);
  EXPECT_EQ(S().MaskWorkSurface.Bitmap(), nullptr);
  ASSERT_NE(S().SpriteMasks[1][1].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
}

TEST_F(AssetLoadingTest, AMissingSpriteLeavesItsMaskEmptyEvenWithAMaskFile) {
  WriteBmp24("bmp/msk/chr02-1-ms.bmp", 2, 2, std::vector<gfx::Colorref>(4, 0xFFFFFF));
  Start();
  LoadAssets(*viewer);
  EXPECT_EQ(S().SpriteImages[1][2].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteMasks[1][2].Bitmap(), nullptr);
}

TEST_F(AssetLoadingTest, AnUnwritableMaskFolderStillGivesAMaskForThisRun) {
  WriteBmp24("bmp/chr01-1.bmp", 1, 1, {0x112233});
  Start();
  LoadAssets(*viewer);
  ASSERT_NE(S().SpriteMasks[1][1].Bitmap(), nullptr);
  EXPECT_EQ(S().SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0u);
  EXPECT_FALSE(fs::exists(folder.Path() / "bmp/msk"));
}

// Read-only for everyone, root included: the mask folder's name is taken by a file. Every
// mask fails to save the same way; one box says so, one line counts them, and each sprite
// still gets its mask for this run.
TEST_F(AssetLoadingTest, MasksThatCannotBeSavedShowOneBoxAndOneLine) {
  for (const char* name : {"bmp/chr01-1.bmp", "bmp/chr01-2.bmp", "bmp/chr07-8.bmp"})
    WriteBmp24(name, 1, 1, {0x112233});
  folder.Write("bmp/msk", "not a folder");
  RecordingMessageBox boxes;
  Start();
  testing::internal::CaptureStderr();
  LoadAssets(*viewer);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "エラー");
  EXPECT_EQ(boxes.Boxes()[0].text, "ファイルを開くことができませんでした");
  EXPECT_EQ(errors, "korvane-map: 3 masks were not saved in " +
                        (folder.Path() / "bmp/msk").string() + "\n");
  for (auto [variant, number] : {std::pair{1, 1}, {2, 1}, {8, 7}}) {
    ASSERT_NE(S().SpriteMasks[variant][number].Bitmap(), nullptr);
    EXPECT_EQ(S().SpriteMasks[variant][number].Bitmap()->PixelAt(0, 0), 0u);
  }
  // Boxes after the loading are shown again, each time.
  gfx::ShowErrorBox("エラー", "ファイルを開くことができませんでした");
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

// The glyphs are read once the new masks are in place: a glyph file that is a link to a mask
// this start writes shows that mask, as the next start would.
TEST_F(AssetLoadingTest, AGlyphLinkedToANewMaskShowsIt) {
  WriteBmp24("bmp/chr01-1.bmp", 2, 1, {0, 0x2040F0});
  fs::create_directories(folder.Path() / "bmp/msk");
  fs::create_directories(folder.Path() / "bmp/asc_chr");
  std::error_code error;
  fs::create_symlink(folder.Path() / "bmp/msk/chr01-1-ms.bmp",
                     folder.Path() / "bmp/asc_chr/asc_chr00.bmp", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  Start();
  LoadAssets(*viewer);
  ASSERT_EQ(MaskFiles(), 1);
  for (const int glyph : {0, 100}) {
    ASSERT_NE(S().GlyphSet[glyph].Bitmap(), nullptr) << glyph;
    EXPECT_EQ(S().GlyphSet[glyph].Bitmap()->PixelAt(0, 0), 0xFFFFFFu) << glyph;
    EXPECT_EQ(S().GlyphSet[glyph].Bitmap()->PixelAt(1, 0), 0u) << glyph;
  }
}

// Reads started before the viewer: taken over for their own folder (the images are those of a
// load without them, masks generated and saved alike); reads started for another folder are
// left for a load of the viewer's own.
TEST_F(AssetLoadingTest, ReadsStartedEarlyServeTheirOwnFolderOnly) {
  WriteBmp24("bmp/map/004.bmp", 1, 1, {0x00FF00});
  WriteBmp24("bmp/chr01-1.bmp", 2, 1, {0, 0x2040F0});
  fs::create_directories(folder.Path() / "bmp/msk");
  test_support::ScratchFolder other{"assets-other"};
  other.Write("bmp/map/004.bmp", test_support::MakeBmp24(1, 1, {0x0000FF}));

  for (const fs::path& started : {folder.Path(), other.Path()}) {
    SCOPED_TRACE(started.string());
    fs::remove_all(folder.Path() / "bmp/msk");
    fs::create_directories(folder.Path() / "bmp/msk");
    Start();
    LoadAssets(*viewer, nullptr, GeneratedMasks::Written, StartAssetReads(started));
    ASSERT_NE(S().TileSet[4].Bitmap(), nullptr);
    EXPECT_EQ(S().TileSet[4].Bitmap()->PixelAt(0, 0), 0x00FF00u);
    ASSERT_NE(S().SpriteMasks[1][1].Bitmap(), nullptr);
    EXPECT_EQ(S().SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
    EXPECT_EQ(MaskFiles(), 1);
  }
}
