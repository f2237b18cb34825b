// ImageFile and PixelSurface::Load: kinds told by leading bytes, BMP, JPEG and GIF decoded,
// PNG only measured, and failed loads that leave the surface as it was.
#include "surface/image_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "surface/surface.h"
#include "tests/surface/surface_test_files.h"

namespace {

using surface_test::Bytes;
using surface_test::InputsDir;

// Opens image files by their content and follows two results apart: the record in ImageFile, with
// kind and size, and the picture a PixelSurface shows. Inputs are bytes written to the scratch
// folder or fixtures from InputsDir. A failed open still records the detected kind, and for a PNG
// the size too, while a file that cannot be read leaves the record alone. PixelSurface::Load
// replaces the shown picture only on success.
class ImageFileTest : public surface_test::ScratchDirTest {};

Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  // The eight-byte signature, the chunk length 13 and the chunk's name. With the two sizes the
  // result is 24 bytes and stops there, so it can be measured but holds no picture.
  Bytes b = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back((v >> shift) & 0xFF);
  return b;
}

// Differs at each position, so swapped axes or a flipped picture would show. Coordinates up to 6
// stay within a byte.
gfx::Colorref Diagonal(int x, int y) { return gfx::Rgb(x * 40, y * 40, 200); }

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white.
int Distance(gfx::Colorref a, gfx::Colorref b) {
  return std::abs(gfx::RedOf(a) - gfx::RedOf(b)) + std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)) +
         std::abs(gfx::BlueOf(a) - gfx::BlueOf(b));
}

}  // namespace

TEST_F(ImageFileTest, DetectKindReadsTheLeadingBytesInOrder) {
  struct Case {
    const char* name;
    Bytes bytes;
    ImageKind kind;
  } cases[] = {
      {"bm", {'B', 'M', 1, 2, 3, 4, 5, 6, 7}, ImageKind::Bmp},
      {"bm-only", {'B', 'M'}, ImageKind::Bmp},
      {"gif87a", {'G', 'I', 'F', '8', '7', 'a'}, ImageKind::Gif},
      {"gif89a", {'G', 'I', 'F', '8', '9', 'a'}, ImageKind::Gif},
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, ImageKind::Jpeg},
      {"png", PngHeader(1, 1), ImageKind::Png},
      {"png-short", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}, ImageKind::None},
      {"b-only", {'B'}, ImageKind::None},
      {"gi", {'G', 'I'}, ImageKind::None},
      {"empty", {}, ImageKind::None},
      {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!'}, ImageKind::None},
  };
  // The length is passed along, so short inputs must be told apart without reading past them: two
  // bytes are enough for BMP, while seven of the eight PNG signature bytes give None. The empty
  // case passes length 0, where the data pointer may be null.
  for (const Case& c : cases)
    EXPECT_EQ(ImageFile::DetectKind(c.bytes.data(), c.bytes.size()), c.kind) << c.name;
}

TEST_F(ImageFileTest, FilesThatAreNoImageFailWithTheirDetectedKind) {
  struct Case {
    const char* name;
    Bytes bytes;
    ImageKind kind;
  } cases[] = {
      {"bm-only.bmp", {'B', 'M'}, ImageKind::Bmp},
      {"bm-garbage.bmp", {'B', 'M', 'x', 'y', 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ImageKind::Bmp},
      {"jpeg-soi-only.jpg", {0xFF, 0xD8}, ImageKind::Jpeg},
      {"gif-signature-only.gif", {'G', 'I', 'F', '8', '9', 'a'}, ImageKind::Gif},
      {"unknown.bin", {1, 2, 3}, ImageKind::None},
      {"empty.bin", {}, ImageKind::None},
  };
  for (const Case& c : cases) {
    ImageFile image;
    EXPECT_EQ(image.Open(Write(c.name, c.bytes).c_str()), 0) << c.name;
    // The kind comes from the leading bytes alone, so it is set even though decoding failed; the
    // size stays 0 because no picture was decoded.
    EXPECT_EQ(image.kind, c.kind) << c.name;
    EXPECT_EQ(image.width, 0) << c.name;
    EXPECT_EQ(image.height, 0) << c.name;
    EXPECT_EQ(image.BitmapHandle(), nullptr) << c.name;
  }
}

TEST_F(ImageFileTest, PngIsMeasuredAndRefused) {
  ImageFile image;
  EXPECT_EQ(image.Open(Write("640x480.png", PngHeader(640, 480)).c_str()), 0);
  EXPECT_EQ(image.kind, ImageKind::Png);
  // Unlike the other refused files, a PNG keeps its measured size after the failed open.
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.BitmapHandle(), nullptr);

  PixelSurface surface;
  EXPECT_EQ(surface.Load((dir / "640x480.png").c_str()), 0);
  EXPECT_EQ(surface.Bitmap(), nullptr);
  // The surface got no picture, yet its record was filled in, so a caller can still learn the size
  // after a failed load.
  EXPECT_EQ(surface.File().width, 640);
}

TEST_F(ImageFileTest, BmpLoadIsTakenOverByTheSurface) {
  PixelSurface surface;
  ASSERT_EQ(surface.Load(Write("d.bmp", surface_test::MakeBmp24(5, 3, Diagonal)).c_str()), 1);
  EXPECT_EQ(surface.File().kind, ImageKind::Bmp);
  EXPECT_EQ(surface.File().width, 5);
  EXPECT_EQ(surface.File().height, 3);
  // One owner: the record keeps only kind and size once the surface shows the image.
  EXPECT_EQ(surface.File().BitmapHandle(), nullptr);
  ASSERT_EQ(surface.Width(), 5);
  ASSERT_EQ(surface.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.Bitmap()->PixelAt(x, y), Diagonal(x, y));
}

TEST_F(ImageFileTest, JpegAndGifFixturesDecode) {
  ImageFile jpeg;
  ASSERT_EQ(jpeg.Open((InputsDir() / "jpeg" / "two_halves.jpg").c_str()), 1);
  EXPECT_EQ(jpeg.kind, ImageKind::Jpeg);
  ASSERT_NE(jpeg.BitmapHandle(), nullptr);
  EXPECT_EQ(jpeg.width, 8);
  EXPECT_EQ(jpeg.height, 4);
  // Lossy: the red left half and blue right half, within a margin.
  EXPECT_LT(Distance(jpeg.BitmapHandle()->PixelAt(1, 1), gfx::Rgb(255, 0, 0)), 60);
  // Columns 1 and 6 lie inside their halves, away from the edge at column 4 where lossy coding can
  // mix the colours.
  EXPECT_LT(Distance(jpeg.BitmapHandle()->PixelAt(6, 2), gfx::Rgb(0, 0, 255)), 60);

  PixelSurface gif;
  ASSERT_EQ(gif.Load((InputsDir() / "gif" / "six_pixels.gif").c_str()), 1);
  EXPECT_EQ(gif.File().kind, ImageKind::Gif);
  ASSERT_EQ(gif.Width(), 3);
  ASSERT_EQ(gif.Height(), 2);
  const gfx::Colorref expected[2][3] = {{gfx::Rgb(255, 0, 0), gfx::Rgb(0, 255, 0), gfx::Rgb(0, 0, 255)},
                                        {0, gfx::Rgb(255, 255, 255), 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(gif.Bitmap()->PixelAt(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(ImageFileTest, MalformedAndOversizedPicturesAreRefused) {
  // A frame header claiming 65000 x 65000 on otherwise good data must not be allocated.
  Bytes hostileJpeg = surface_test::ReadBytes(InputsDir() / "jpeg" / "two_halves.jpg");
  // The patch below writes up to index 0xA6, so this keeps it and the marker check inside the
  // data.
  ASSERT_GT(hostileJpeg.size(), 0xA7u);
  ASSERT_EQ(hostileJpeg[0x9F], 0xC0);  // SOF0; height then width follow its length and precision
  // Sets height at 0xA3 and width at 0xA5, high byte first: 0xFDE8 is 65000.
  for (std::size_t at : {0xA3, 0xA5}) {
    hostileJpeg[at] = 0xFD;
    hostileJpeg[at + 1] = 0xE8;
  }
  const std::string paths[] = {
      (InputsDir() / "jpeg" / "malformed" / "cut_before_tables.jpg").string(),
      (InputsDir() / "gif" / "malformed" / "huge_screen.gif").string(),
      // Found by the fuzzer: SDL2_image crashes on the first and the third and asks for
      // 800 MB on the second.
      (InputsDir() / "gif" / "malformed" / "image_outside_screen.gif").string(),
      (InputsDir() / "gif" / "malformed" / "oversized_code_size.gif").string(),
      (InputsDir() / "gif" / "malformed" / "no_colour_table.gif").string(),
      Write("hostile.jpg", hostileJpeg),
  };
  for (const std::string& path : paths) {
    ImageFile image;
    EXPECT_EQ(image.Open(path.c_str()), 0) << path;
    // Each file is still recognised by its leading bytes, so the refusal comes from its contents
    // and not from an unknown kind.
    EXPECT_NE(image.kind, ImageKind::None) << path;
    EXPECT_EQ(image.width, 0) << path;
    EXPECT_EQ(image.BitmapHandle(), nullptr) << path;
  }
}

TEST_F(ImageFileTest, FailedLoadsKeepTheSurfaceAndAMissingFileKeepsTheRecord) {
  PixelSurface surface;
  ASSERT_EQ(surface.Load(Write("first.bmp", surface_test::MakeBmp24(4, 2, Diagonal)).c_str()), 1);
  // Kept to compare addresses: a failed load must leave this very bitmap in place, not an equal
  // copy.
  gfx::Bitmap* const shown = surface.Bitmap();

  // The file cannot be read, so the open stops before it touches the record, and the width stays
  // 4.
  EXPECT_EQ(surface.Load((dir / "absent.bmp").c_str()), 0);
  EXPECT_EQ(surface.Bitmap(), shown);
  EXPECT_EQ(surface.File().kind, ImageKind::Bmp);
  EXPECT_EQ(surface.File().width, 4);

  // This file can be read and starts like a BMP, so the record is started anew before decoding
  // fails. Record and surface then disagree: width 0 in one, 4 in the other.
  EXPECT_EQ(surface.Load(Write("broken.bmp", {'B', 'M', 0, 0}).c_str()), 0);
  EXPECT_EQ(surface.Bitmap(), shown);
  EXPECT_EQ(surface.Width(), 4);
  EXPECT_EQ(surface.File().width, 0);  // the record was cleared by the open
}

// Special files under an image's name are unreadable, at once: a FIFO with no writer, a link
// to a device, a folder. Neither loader waits on them, and the record stays as it was.
TEST_F(ImageFileTest, SpecialFilesAreUnreadableWithoutWaiting) {
  // A plain open for reading would block here until a writer came.
  ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
  // The device never reaches an end, so a loader that read the whole file first would not return.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.bmp");
  std::filesystem::create_directory(dir / "folder.bmp");
  PixelSurface surface;
  // Gives the record a kind and a width, so that the checks in the loop can tell an untouched
  // record from a cleared one.
  ASSERT_EQ(surface.Load(Write("first.bmp", surface_test::MakeBmp24(2, 2, Diagonal)).c_str()), 1);
  for (const char* name : {"fifo.bmp", "zero.bmp", "folder.bmp"}) {
    const std::string path = (dir / name).string();
    EXPECT_EQ(surface.Load(path.c_str()), 0) << name;
    EXPECT_EQ(surface.File().kind, ImageKind::Bmp) << name;
    EXPECT_EQ(surface.File().width, 2) << name;
    // Surface has a loader of its own, so it is tried on the same path.
    Surface mask;
    EXPECT_EQ(mask.LoadBitmapFile(path.c_str()), 0) << name;
  }
}
