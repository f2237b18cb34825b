// LoadBitmapFile on BMP files written byte by byte: the common variants decode to the same
// pixels, and broken or hostile files give 0 and an empty surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "tests/support/bmp_files.h"

namespace {

using test_support::Bytes;
using test_support::MakeBmp;

// Palette: index 0 black, 1 red, 2 green, 3 blue (as blue, green, red, 0).
const Bytes FourColours = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
// Writes hand-built BMP bytes to a folder, loads them through Surface and compares pixels or
// checks that the load is refused. MakeBmp supplies the headers, while each test gives the stored
// rows itself, padding included. The fixture's Write must run inside a test, after SetUp has made
// the folder. Colours here have red in the low byte, whereas palette entries and stored pixels
// begin with blue.
constexpr gfx::Colorref Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

class BmpLoading : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const auto path = dir / name;
    // The stream is a temporary that dies at the end of this statement, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  void SetUp() override {
    // The test's name keeps the folders of different tests in one run apart.
    dir = std::filesystem::temp_directory_path() /
          ("korvane-bmp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

// The 3 x 2 picture every variant encodes: top row red, green, blue; bottom row black, red, green.
TEST_F(BmpLoading, CommonVariantsDecodeToTheSamePixels) {
  struct Variant {
    const char* name;
    Bytes file;
  };
  // Stored rows run bottom first, except in the top-down variant, whose height is -2. At 4 bits
  // the left pixel is the high half: 0x01, 0x20 reads as 0, 1, 2 and a filler. In the RLE8 data
  // each pair is a count and an index, so 1, 0, 1, 1, 1, 2 is black, red, green; 0, 0 ends a line
  // and 0, 1 ends the bitmap.
  const Variant variants[] = {
      {"24bit", MakeBmp(3, 2, 24, {}, {0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0,  // bottom row
                                       0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0})},
      {"32bit", MakeBmp(3, 2, 32, {}, {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0,
                                       0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0})},
      {"8bit", MakeBmp(3, 2, 8, FourColours, {0, 1, 2, 0, 1, 2, 3, 0})},
      {"4bit", MakeBmp(3, 2, 4, FourColours, {0x01, 0x20, 0, 0, 0x12, 0x30, 0, 0})},
      {"topdown", MakeBmp(3, -2, 8, FourColours, {1, 2, 3, 0, 0, 1, 2, 0})},
      // RLE8: runs of one pixel, end of line, end of bitmap.
      {"rle8", MakeBmp(3, 2, 8, FourColours, {1, 0, 1, 1, 1, 2, 0, 0, 1, 1, 1, 2, 1, 3, 0, 0, 0, 1}, 1)},
  };
  const gfx::Colorref expected[2][3] = {{Red, Green, Blue}, {0, Red, Green}};
  for (const Variant& v : variants) {
    Surface s;
    ASSERT_EQ(s.LoadBitmapFile(Write(std::string(v.name) + ".bmp", v.file).c_str()), 1) << v.name;
    ASSERT_EQ(s.Width(), 3) << v.name;
    // The top-down file must also report a positive height.
    ASSERT_EQ(s.Height(), 2) << v.name;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(s.Bitmap()->PixelAt(x, y), expected[y][x]) << v.name << " at " << x << "," << y;
  }
}

TEST_F(BmpLoading, OneBitUsesItsTwoColours) {
  const Bytes palette = {0, 0, 0, 0, 255, 255, 255, 0};
  Surface s;
  // The highest bit is the leftmost pixel. 0xA0 is 10100000 and 0x40 starts with 01, so pixels 0,
  // 2 and 9 are white; two zero bytes pad the row to four.
  ASSERT_EQ(s.LoadBitmapFile(Write("mono.bmp", MakeBmp(10, 1, 1, palette, {0xA0, 0x40, 0, 0})).c_str()), 1);
  const gfx::Colorref white = 0xFFFFFF;
  const gfx::Colorref expected[10] = {white, 0, white, 0, 0, 0, 0, 0, 0, white};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(s.Bitmap()->PixelAt(x, 0), expected[x]) << x;
}

TEST_F(BmpLoading, BrokenFilesGiveZeroAndAnEmptySurface) {
  // 54 bytes of headers and two rows of 12, 78 bytes in all.
  const Bytes good = MakeBmp(3, 2, 24, {}, Bytes(24, 0x7F));
  // Ends 16 bytes into the 40-byte info header.
  Bytes truncatedHeader(good.begin(), good.begin() + 30);
  // Leaves 14 of the 24 pixel bytes, so the first stored row is whole and the second is cut.
  Bytes truncatedPixels(good.begin(), good.end() - 10);
  Bytes notBitmap = {'B', 'M', 'x', 'y', 'z'};
  // The header claims 3 x 2^40 bytes of pixels, a size that overflows 32 bits, while the file
  // holds 16.
  Bytes huge = MakeBmp(1 << 20, 1 << 20, 24, {}, Bytes(16, 0));
  Bytes zeroWidth = MakeBmp(0, 5, 24, {}, {});
  Bytes badDepth = MakeBmp(2, 2, 7, {}, Bytes(16, 0));
  struct Case {
    const char* name;
    const Bytes* bytes;
  } cases[] = {{"header", &truncatedHeader}, {"pixels", &truncatedPixels}, {"garbage", &notBitmap},
               {"huge", &huge},              {"zero", &zeroWidth},           {"depth", &badDepth}};
  for (const Case& c : cases) {
    Surface s;
    // Starts with an image in place, so the null check below proves that a failed load drops the
    // old one rather than never setting one.
    s.SetImage(std::make_unique<gfx::Bitmap>(1, 1));
    EXPECT_EQ(s.LoadBitmapFile(Write(std::string(c.name) + ".bmp", *c.bytes).c_str()), 0) << c.name;
    EXPECT_EQ(s.Bitmap(), nullptr) << c.name;
  }
  Surface missing;
  EXPECT_EQ(missing.LoadBitmapFile((dir / "absent.bmp").string().c_str()), 0);
  EXPECT_EQ(missing.Width(), 0);
}
