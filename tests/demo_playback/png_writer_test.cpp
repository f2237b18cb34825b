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

// Smooth pixels compress to one chunk; noise fills several 64 KB IDAT chunks. Heights around
// the writer's 16-row strips and widths of one pixel test the ends of each loop.
TEST_F(PngWriterTest, WritesEightBitRgbWithTheSamePixels) {
  struct Shape {
    int width, height;
    bool noise;
  };
  for (const Shape shape : {Shape{7, 5, false}, Shape{1, 1, false}, Shape{1, 33, true},
                            Shape{37, 16, false}, Shape{64, 17, true}, Shape{300, 241, true}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    gfx::Bitmap image(shape.width, shape.height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        image.SetPixel(x, y, shape.noise ? (seed >> 8) & 0xFFFFFF
                                         : gfx::Rgb(static_cast<std::uint8_t>(37 * x + y),
                                                    static_cast<std::uint8_t>(255 - 40 * y),
                                                    static_cast<std::uint8_t>(x * y * 9)));
      }
    // A stray top byte is not a colour: it must not reach the file.
    image.Row(image.Height() / 2)[image.Width() / 2] |= 0xFF000000u;
    const fs::path path = folder_ / "frame.png";
    ASSERT_EQ(gfx::WritePng(image, path.string()), "");

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 2) << "colour type RGB";
    int chunks = 0;
    for (std::size_t at = bytes.find("IDAT"); at != std::string::npos; at = bytes.find("IDAT", at + 4)) ++chunks;
    if (shape.width * shape.height * 3 > 3 * 65536) EXPECT_GE(chunks, 3);

    const RgbImage read = ReadPng(path.string());
    ASSERT_EQ(read.width, shape.width);
    ASSERT_EQ(read.height, shape.height);
    int wrong = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const gfx::Colorref c = image.PixelAt(x, y);
        wrong += read.At(x, y) != ((std::uint32_t{gfx::RedOf(c)} << 16) | (gfx::GreenOf(c) << 8) | gfx::BlueOf(c));
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
  }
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
