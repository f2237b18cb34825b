// Asset loading in a scratch data folder: name templates, generated and saved masks, the
// second start loading them, and the entries that stay empty.
#include "core/asset_loading.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/viewer_surfaces.h"
#include "tests/core/fake_console.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit bottom-up BMP of the given pixels (row-major, top row first).
void WriteBmp24(const fs::path& path, int width, int height, const std::vector<gfx::Colorref>& pixels) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> b;
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  b.push_back('B');
  b.push_back('M');
  put(54 + stride * height, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(width, 4);
  put(height, 4);
  put(1, 2);
  put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const gfx::Colorref c = pixels[y * width + x];
      b.push_back(gfx::BlueOf(c));
      b.push_back(gfx::GreenOf(c));
      b.push_back(gfx::RedOf(c));
    }
    for (int p = width * 3; p < stride; ++p) b.push_back(0);
  }
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

class AssetLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    folder = fs::temp_directory_path() / ("korvane-assets-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "bmp/msk");
    fs::current_path(folder);
    ResetViewerSurfaces();
    SetSurfaceWindow(&console);
  }
  void TearDown() override {
    ResetViewerSurfaces();
    SetSurfaceWindow(nullptr);
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  static int MaskFiles() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("bmp/msk")) n += entry.is_regular_file();
    return n;
  }
  FakeConsole console;
  fs::path folder, previous;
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

  LoadAssets();
  EXPECT_EQ(MaskFiles(), 2);
  ASSERT_NE(SpriteMasks[1][1].Bitmap(), nullptr);
  EXPECT_EQ(SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(SpriteMasks[1][1].Bitmap()->PixelAt(1, 0), 0u);
  EXPECT_EQ(SpriteMasks[1][1].Bitmap()->PixelAt(1, 1), 0u);
  ASSERT_NE(SpriteMasks[2][3].Bitmap(), nullptr);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(SpriteMasks[2][3].Bitmap()->PixelAt(x, 0), 0xFFFFFFu);
  // The masks piled up in the FrameBuffer's corner and in the back buffer.
  EXPECT_EQ(FrameBuffer.Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(console.canvas.backBuffer.PixelAt(2, 0), 0xFFFFFFu);
  EXPECT_EQ(console.canvas.backBuffer.PixelAt(1, 1), 0u);
  EXPECT_NE(MaskWorkSurface.Bitmap(), nullptr);
  // Tiles and glyphs; glyph 165 shows glyph 65's file; untouched entries stay empty.
  EXPECT_EQ(TileSet[4].Width(), 8);
  EXPECT_EQ(TileSet[5].Bitmap(), nullptr);
  ASSERT_NE(GlyphSet[165].Bitmap(), nullptr);
  EXPECT_EQ(GlyphSet[165].Bitmap()->PixelAt(3, 3), GlyphSet[65].Bitmap()->PixelAt(3, 3));
  EXPECT_EQ(GlyphSet[66].Bitmap(), nullptr);
  EXPECT_EQ(SpriteImages[0][1].Bitmap(), nullptr);
  EXPECT_EQ(SpriteImages[1][0].Bitmap(), nullptr);
  EXPECT_EQ(SpriteImages[1][49].Bitmap(), nullptr);
  EXPECT_EQ(SpriteImages[1][50].Bitmap(), nullptr);
  EXPECT_EQ(FrameBuffer.useBackBuffer, 1);
  EXPECT_EQ(TileSet[4].useBackBuffer, 1);

  // The next start finds the masks: nothing written, the work surface never loaded.
  const auto written = fs::last_write_time("bmp/msk/chr01-1-ms.bmp");
  ResetViewerSurfaces();
  LoadAssets();
  EXPECT_EQ(MaskFiles(), 2);
  EXPECT_EQ(fs::last_write_time("bmp/msk/chr01-1-ms.bmp"), written);
  EXPECT_EQ(MaskWorkSurface.Bitmap(), nullptr);
  ASSERT_NE(SpriteMasks[1][1].Bitmap(), nullptr);
  EXPECT_EQ(SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0xFFFFFFu);
}

TEST_F(AssetLoadingTest, AMissingSpriteLeavesItsMaskEmptyEvenWithAMaskFile) {
  WriteBmp24("bmp/msk/chr02-1-ms.bmp", 2, 2, std::vector<gfx::Colorref>(4, 0xFFFFFF));
  LoadAssets();
  EXPECT_EQ(SpriteImages[1][2].Bitmap(), nullptr);
  EXPECT_EQ(SpriteMasks[1][2].Bitmap(), nullptr);
}

TEST_F(AssetLoadingTest, AnUnwritableMaskFolderStillGivesAMaskForThisRun) {
  fs::remove_all("bmp/msk");
  WriteBmp24("bmp/chr01-1.bmp", 1, 1, {0x112233});
  LoadAssets();
  ASSERT_NE(SpriteMasks[1][1].Bitmap(), nullptr);
  EXPECT_EQ(SpriteMasks[1][1].Bitmap()->PixelAt(0, 0), 0u);
  EXPECT_FALSE(fs::exists("bmp/msk"));
}
