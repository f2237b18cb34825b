// The PNG writer: 8-bit RGB files with the bitmap's pixels, and named refusals that leave
// nothing behind.
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/demo_playback/frame_files.h"

namespace fs = std::filesystem;

namespace {

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("korvane-png-writer-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(PngWriterTest, WritesEightBitRgbWithTheSamePixels) {
  gfx::Bitmap image(7, 5);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.SetPixel(x, y, gfx::Rgb(static_cast<std::uint8_t>(37 * x + y), static_cast<std::uint8_t>(255 - 40 * y),
                                    static_cast<std::uint8_t>(x * y * 9)));
  // A stray top byte is not a colour: it must not reach the file.
  image.Row(2)[3] |= 0xFF000000u;
  const fs::path path = folder_ / "frame.png";
  ASSERT_EQ(gfx::WritePng(image, path.string()), "");

  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8) << "bit depth";
  EXPECT_EQ(bytes[25], 2) << "colour type RGB";

  const RgbImage read = ReadPng(path.string());
  ASSERT_EQ(read.width, 7);
  ASSERT_EQ(read.height, 5);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const gfx::Colorref c = image.PixelAt(x, y);
      EXPECT_EQ(read.At(x, y), (std::uint32_t{gfx::RedOf(c)} << 16) | (gfx::GreenOf(c) << 8) | gfx::BlueOf(c))
          << x << "," << y;
    }
  EXPECT_FALSE(fs::exists(path.string() + ".part"));
}

TEST_F(PngWriterTest, RefusalsSayWhyAndLeaveNoFile) {
  const gfx::Bitmap empty;
  EXPECT_NE(gfx::WritePng(empty, (folder_ / "empty.png").string()), "");

  const fs::path missing = folder_ / "no-such-folder" / "frame.png";
  EXPECT_NE(gfx::WritePng(gfx::Bitmap(4, 4), missing.string()), "");

  // The temporary file can be made but not renamed over a folder of the same name.
  fs::create_directories(folder_ / "taken.png" / "inside");
  EXPECT_NE(gfx::WritePng(gfx::Bitmap(4, 4), (folder_ / "taken.png").string()), "");
  EXPECT_FALSE(fs::exists(folder_ / "taken.png.part"));
  EXPECT_FALSE(fs::exists(folder_ / "empty.png"));
}

}  // namespace
