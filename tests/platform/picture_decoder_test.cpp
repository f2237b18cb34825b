// The JPEG and GIF decoders pin their refusal reasons on the committed malformed files and on
// good files changed byte by byte; the crash fixtures decode or are refused in process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/picture_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using gfx::PictureRefusal;

std::filesystem::path Inputs() {
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "tests" / "inputs";
}

Bytes Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// six_pixels.gif: a 3 x 2 screen, a global table of eight colours, a graphic control
// extension, then the image descriptor.
constexpr std::size_t GifScreenWidthAt = 6;
constexpr std::size_t GifImageAt = 13 + 24 + 8;

struct Case {
  const char* name;
  Bytes file;
  PictureRefusal refusal;
};

// Each file decodes exactly when it is expected to pass, and is refused for its own reason.
template <std::size_t N>
void ExpectRefusals(const Case (&cases)[N], gfx::PictureDecoded (*decode)(const std::uint8_t*, std::size_t)) {
  for (const Case& c : cases) {
    const gfx::PictureDecoded d = decode(c.file.data(), c.file.size());
    EXPECT_STREQ(gfx::PictureRefusalName(d.refusal), gfx::PictureRefusalName(c.refusal)) << c.name;
    EXPECT_EQ(d.bitmap != nullptr, c.refusal == PictureRefusal::None) << c.name;
  }
}

}  // namespace

TEST(PictureHeader, GifReasons) {
  const Bytes good = Read(Inputs() / "gif" / "six_pixels.gif");
  ASSERT_GT(good.size(), GifImageAt + 11);
  ASSERT_EQ(good[GifImageAt], 0x2C) << "the fixture's image descriptor moved";
  Bytes wideImage = good;  // image width 4 on a screen 3 wide
  wideImage[GifImageAt + 5] = 4;
  Bytes codeSize9 = good;
  codeSize9[GifImageAt + 10] = 9;
  Bytes codeSize1 = good;
  codeSize1[GifImageAt + 10] = 1;
  Bytes zeroScreen = good;
  zeroScreen[GifScreenWidthAt] = 0;
  Bytes badBlock = good;
  badBlock[GifImageAt] = 0x3B;
  const Case cases[] = {
      {"good", good, PictureRefusal::None},
      {"signature only", {'G', 'I', 'F', '8', '9', 'a'}, PictureRefusal::TooShort},
      {"not gif", {'G', 'I', 'X', '8', '9', 'a', 0, 0}, PictureRefusal::BadSignature},
      {"image outside screen", wideImage, PictureRefusal::ImageOutsideScreen},
      {"code size 9", codeSize9, PictureRefusal::BadLzwCodeSize},
      {"code size 1", codeSize1, PictureRefusal::BadLzwCodeSize},
      {"zero screen", zeroScreen, PictureRefusal::BadSize},
      {"trailer before image", badBlock, PictureRefusal::BadBlock},
      {"huge_screen.gif", Read(Inputs() / "gif/malformed/huge_screen.gif"), PictureRefusal::TooLarge},
      {"image_outside_screen.gif", Read(Inputs() / "gif/malformed/image_outside_screen.gif"),
       PictureRefusal::ImageOutsideScreen},
      {"oversized_code_size.gif", Read(Inputs() / "gif/malformed/oversized_code_size.gif"),
       PictureRefusal::BadLzwCodeSize},
      {"no_colour_table.gif", Read(Inputs() / "gif/malformed/no_colour_table.gif"),
       PictureRefusal::NoColorTable},
      {"no_colour_table_29.gif", Read(Inputs() / "gif/malformed/no_colour_table_29.gif"),
       PictureRefusal::NoColorTable},
  };
  ExpectRefusals(cases, gfx::DecodeGif);
}

TEST(PictureHeader, JpegReasons) {
  const Bytes good = Read(Inputs() / "jpeg" / "two_halves.jpg");
  ASSERT_GT(good.size(), 0xA7u);
  ASSERT_EQ(good[0x9F], 0xC0);  // SOF0: length, precision, height, width
  Bytes huge = good;
  for (std::size_t at : {0xA3, 0xA5}) {
    huge[at] = 0xFD;
    huge[at + 1] = 0xE8;
  }
  Bytes zeroHeight = good;
  zeroHeight[0xA3] = zeroHeight[0xA4] = 0;
  Bytes noMarker = good;
  noMarker[2] = 0x00;
  const Case cases[] = {
      {"good", good, PictureRefusal::None},
      {"one byte", {0xFF}, PictureRefusal::TooShort},
      {"not jpeg", {0xFF, 0xD9, 0xFF, 0xD8}, PictureRefusal::BadSignature},
      {"no marker", noMarker, PictureRefusal::BadMarker},
      {"scan first", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, PictureRefusal::NoFrameHeader},
      {"length 1", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1}, PictureRefusal::BadMarker},
      {"huge frame", huge, PictureRefusal::TooLarge},
      {"zero height", zeroHeight, PictureRefusal::BadSize},
      // The headers hold; the data does not.
      {"cut_before_tables.jpg", Read(Inputs() / "jpeg/malformed/cut_before_tables.jpg"),
       PictureRefusal::DecodeFailed},
  };
  ExpectRefusals(cases, gfx::DecodeJpeg);
}

// Files that crashed the earlier loader: refused, or decoded to a bitmap of the image's size.
TEST(PictureDecoder, CrashFixturesAreRefusedOrDecodedInProcess) {
  const Bytes noTable = Read(Inputs() / "gif/malformed/no_colour_table_29.gif");
  const Bytes twoEntries = Read(Inputs() / "gif/malformed/two_entry_table_46.gif");
  ASSERT_EQ(noTable.size(), 29u);
  ASSERT_EQ(twoEntries.size(), 46u);
  EXPECT_EQ(gfx::DecodeGif(noTable.data(), noTable.size()).refusal, PictureRefusal::NoColorTable);
  const gfx::PictureDecoded d = gfx::DecodeGif(twoEntries.data(), twoEntries.size());
  if (d.bitmap) {
    EXPECT_EQ(d.bitmap->Width(), 4);
    EXPECT_EQ(d.bitmap->Height(), 4);
  } else {
    EXPECT_EQ(d.refusal, PictureRefusal::DecodeFailed);
  }
}
