// The bitmap file writer: header fields and row sizes, round trips at every depth through the
// BMP decoder, refused depths, and failures that leave no file and no half-written file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "platform/files.h"
#include "surface/bmp_decoder.h"
#include "surface/surface.h"
#include "tests/support/recording_message_box.h"
#include "tests/surface/surface_test_files.h"

namespace {

using surface_test::Bytes;

// Saves surfaces to a scratch folder and checks the bytes, the messages shown and what is left in
// the folder. Header tests read fields back with Le16 and Le32, while the round trip goes through
// DecodeBmpFile. Fault tests copy the system's file calls, replace write or close, and install the
// copy before saving. The replacements are plain functions, so they share their counters and
// listings with the tests through globals, which have to be set before each save.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  // The top byte is widened first because shifting it by 24 as an int could reach the sign bit;
  // the lower three always fit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint32_t Le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

class BitmapWriterTest : public surface_test::ScratchDirTest {
 protected:
  void TearDown() override {
    // Removes a test's replaced file calls even when it left them installed or stopped at a failed
    // ASSERT, so the next test starts with none.
    gfx::InstallFileCalls(nullptr);
    ScratchDirTest::TearDown();
  }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }

  // Installed as the presenter for as long as the fixture lives, so a box raised in a test body
  // lands here unless the test installs another presenter.
  RecordingMessageBox boxes;
};

// Colours each depth holds exactly: the indexed depths use their palettes' own entries and
// 16 bits uses 5-bit levels widened as the decoder widens them (v * 255 / 31, truncated).
gfx::Colorref ColourFor(int bitCount, int x, int y) {
  // Red is in the low byte, so 0x000080 is dark red and 0x800000 dark blue.
  static const gfx::Colorref standard16[16] = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  const int n = x * 7 + y * 13;
  // Level 16 becomes 4080 / 31 = 131 and level 31 becomes 255. Rounding differently from the
  // decoder would break the exact comparison.
  const auto five = [](int v) { return v * 255 / 31; };
  switch (bitCount) {
    case 1:
      return (x + y) % 3 == 0 ? 0xFFFFFF : 0;
    case 4:
      return standard16[n % 16];
    case 8:
      // Picks from a 6 x 6 x 6 colour cube with steps of 51. For n = 100 the digits are 4, 4 and
      // 2, giving 204, 204 and 102.
      return gfx::Rgb(n % 6 * 51, (n / 6) % 6 * 51, (n / 36) % 6 * 51);
    case 16:
      return gfx::Rgb(five(n % 32), five((n / 3) % 32), five((x * y) % 32));
    default:
      return gfx::Rgb(n % 256, (x * 5) % 256, (y * 11) % 256);
  }
}

// The number of the write that fails, counted from 1. With 0 none fails, because the count is
// raised before it is compared.
int failingWriteCall = 0;
int writeCalls = 0;
long FailNthWrite(int fd, const void* data, std::size_t size) {
  if (++writeCalls == failingWriteCall) {
    errno = EIO;
    return -1;
  }
  return gfx::SystemFileCalls().write(fd, data, size);
}
// Really closes the descriptor before reporting the error, so the simulated failure does not leak
// it.
int CloseThenFail(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}

}  // namespace

TEST_F(BitmapWriterTest, ThirtyTwoBitSaveOfEightByEight) {
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(8, 8));
  s.Bitmap()->SetPixel(0, 7, gfx::Rgb(0x11, 0x22, 0x33));  // bottom row, stored first
  ASSERT_EQ(s.SaveBitmapFile(PathOf("m.bmp").c_str()), 1);
  const Bytes b = surface_test::ReadBytes(dir / "m.bmp");
  // 54 bytes of headers and 8 rows of 32 bytes.
  ASSERT_EQ(b.size(), 310u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), 310u);
  EXPECT_EQ(Le32(b, 6), 0u);
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 14), 40u);
  EXPECT_EQ(Le32(b, 18), 8u);
  EXPECT_EQ(Le32(b, 22), 8u);
  EXPECT_EQ(Le16(b, 26), 1u);
  EXPECT_EQ(Le16(b, 28), 32u);
  EXPECT_EQ(Le32(b, 30), 0u);
  EXPECT_EQ(Le32(b, 34), 256u);
  // The four fields at 38, 42, 46 and 50: both resolutions, the colours used and the important
  // colours. All are written as zero.
  for (std::size_t at = 38; at < 54; at += 4) EXPECT_EQ(Le32(b, at), 0u) << at;
  // The pixel set at (0, 7) comes straight after the headers, as blue, green, red.
  EXPECT_EQ(b[54], 0x33);
  EXPECT_EQ(b[55], 0x22);
  EXPECT_EQ(b[56], 0x11);
  EXPECT_EQ(b[57], 0);  // the fourth byte
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(BitmapWriterTest, RowStridesAndColourTableOffsets) {
  struct Case {
    int bitCount;
    // The offset is 54 plus four bytes for each colour table entry: 2 entries give 62, 16 give 118
    // and 256 give 1078. The stride is the ten pixels rounded up to four bytes: at 1 bit they take
    // 2 bytes and become 4, at 24 bits they take 30 and become 32.
    std::uint32_t offBits, stride;
  } cases[] = {{1, 62, 4}, {4, 118, 8}, {8, 1078, 12}, {16, 54, 20}, {24, 54, 32}, {32, 54, 40}};
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(10, 3));
  for (const Case& c : cases) {
    const std::string path = PathOf("w" + std::to_string(c.bitCount) + ".bmp");
    ASSERT_EQ(s.WriteBitmapFile(s.Bitmap(), path.c_str(), static_cast<std::int16_t>(c.bitCount)), 1);
    const Bytes b = surface_test::ReadBytes(path);
    EXPECT_EQ(Le32(b, 10), c.offBits) << c.bitCount;
    EXPECT_EQ(b.size(), c.offBits + 3 * c.stride) << c.bitCount;
    EXPECT_EQ(Le32(b, 2), b.size()) << c.bitCount;
    EXPECT_EQ(Le16(b, 28), static_cast<std::uint32_t>(c.bitCount));
  }
  // Depth 0 means the image's own 32 bits.
  ASSERT_EQ(s.WriteBitmapFile(s.Bitmap(), PathOf("own.bmp").c_str(), 0), 1);
  EXPECT_EQ(Le16(surface_test::ReadBytes(dir / "own.bmp"), 28), 32u);
}

TEST_F(BitmapWriterTest, EveryDepthReadsBackWithTheSamePixels) {
  // An odd width exercises the row ends: at 1 bit 47 pixels end inside the sixth byte, at 4 bits
  // they end on half a byte, and at 24 bits 141 bytes are padded to 144.
  constexpr int Width = 47, Height = 33;
  for (int bitCount : {1, 4, 8, 16, 24, 32}) {
    Surface s;
    s.SetImage(std::make_unique<gfx::Bitmap>(Width, Height));
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) s.Bitmap()->SetPixel(x, y, ColourFor(bitCount, x, y));
    const std::string path = PathOf("rt" + std::to_string(bitCount) + ".bmp");
    ASSERT_EQ(s.WriteBitmapFile(s.Bitmap(), path.c_str(), static_cast<std::int16_t>(bitCount)), 1);
    const std::unique_ptr<gfx::Bitmap> back = DecodeBmpFile(path.c_str());
    ASSERT_NE(back, nullptr) << bitCount;
    ASSERT_EQ(back->Width(), Width);
    ASSERT_EQ(back->Height(), Height);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        ASSERT_EQ(back->PixelAt(x, y), ColourFor(bitCount, x, y))
            << bitCount << " bits, first difference at " << x << "," << y;
  }
}

TEST_F(BitmapWriterTest, UnsupportedDepthsAreRefusedSilently) {
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(4, 4));
  // Includes 2 and 15, close to accepted depths, and a negative 32, which must not be taken for
  // its absolute value.
  for (int bitCount : {2, 12, 15, -32, 64})
    EXPECT_EQ(s.WriteBitmapFile(s.Bitmap(), PathOf("x.bmp").c_str(), static_cast<std::int16_t>(bitCount)), 0);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(Listing().empty());
}

TEST_F(BitmapWriterTest, FailuresBeforeTheFileShowTheirMessageAndLeaveNoFile) {
  // With no image set the save fails before the path matters, and with a message of its own.
  Surface empty;
  EXPECT_EQ(empty.SaveBitmapFile(PathOf("empty.bmp").c_str()), 0);
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(2, 2));
  // A regular file used as a folder makes the second bad path fail for another reason than the
  // absent folder, yet the message must be the same.
  const std::string notAFolder = Write("plain", {1});
  EXPECT_EQ(s.SaveBitmapFile(PathOf("absent/m.bmp").c_str()), 0);
  EXPECT_EQ(s.SaveBitmapFile((notAFolder + "/m.bmp").c_str()), 0);

  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "色数変更に失敗しました");
  EXPECT_EQ(shown[1].text, "ファイルを開くことができませんでした");
  EXPECT_EQ(shown[2].text, "ファイルを開くことができませんでした");
  for (const auto& box : shown) EXPECT_EQ(box.caption, "エラー");
  EXPECT_EQ(Listing(), std::vector<std::string>{"plain"});
}

TEST_F(BitmapWriterTest, ExistingFileIsReplacedOnlyByACompleteWrite) {
  struct Case {
    // A save makes three writes in this order: file header, info header with colour table, pixel
    // bits. The last case lets all three pass and fails the close instead.
    int failingWrite;
    bool failClose;
    const char* message;
  } cases[] = {
      {1, false, "ビットマップファイルヘッダーを書き込むことができませんでした"},
      {2, false, "ビットマップ情報とカラーテーブルを書き込むことができませんでした"},
      {3, false, "ビット配列を書き込むことができませんでした"},
      {0, true, "ファイルをクローズできませんでした"},
  };
  // Contents that are no bitmap, so any partial overwrite would show in the comparison.
  const Bytes earlier = {'o', 'l', 'd'};
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(5, 5));
  for (const Case& c : cases) {
    const std::string path = Write("mask.bmp", earlier);
    boxes.Reset();
    // The count runs across saves, so without this reset the second case would start at a higher
    // number and miss its write.
    writeCalls = 0;
    failingWriteCall = c.failingWrite;
    // Starts from the system's calls so that everything but write, and in one case close, still
    // works on the real file.
    gfx::FileCalls calls = gfx::SystemFileCalls();
    calls.write = FailNthWrite;
    if (c.failClose) calls.close = CloseThenFail;
    gfx::InstallFileCalls(&calls);
    EXPECT_EQ(s.SaveBitmapFile(path.c_str()), 0) << c.message;
    gfx::InstallFileCalls(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.message;
    EXPECT_EQ(boxes.Boxes()[0].caption, "エラー");
    EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    // The old bytes must survive even the failed close, when all the new data has already been
    // written elsewhere.
    EXPECT_EQ(surface_test::ReadBytes(path), earlier) << c.message;
    EXPECT_EQ(Listing(), std::vector<std::string>{"mask.bmp"}) << c.message;  // no temporary left
  }
  // Without a fault the earlier file is replaced.
  const std::string path = Write("mask.bmp", earlier);
  ASSERT_EQ(s.SaveBitmapFile(path.c_str()), 1);
  // 154 bytes: a 5 x 5 image at 32 bits needs no padding.
  EXPECT_EQ(surface_test::ReadBytes(path).size(), 54u + 5 * 5 * 4);
  EXPECT_EQ(Listing(), std::vector<std::string>{"mask.bmp"});
}

namespace {

// Lists the scratch folder while a box is up, and while the file's bytes are being written.
std::filesystem::path watched;
// Reads a global because the write replacements are plain functions and cannot reach the fixture's
// folder.
std::vector<std::string> FolderNow() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(watched))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
// Overwritten by each write, so after a save it holds the listing from the last one.
std::vector<std::string> duringWrite;
long WriteWhileListing(int fd, const void* data, std::size_t size) {
  duringWrite = FolderNow();
  return gfx::SystemFileCalls().write(fd, data, size);
}
long FailWhileListing(int, const void*, std::size_t) {
  duringWrite = FolderNow();
  errno = ENOSPC;
  return -1;
}

// Takes the presenter's place from the fixture's recorder and notes the folder's contents instead
// of the text. On destruction it sets null and does not put the recorder back, so later boxes in
// the same test would not be recorded.
class ListingBox final : public gfx::MessageBoxPresenter {
 public:
  ListingBox() { gfx::SetMessageBoxPresenter(this); }
  ~ListingBox() override { gfx::SetMessageBoxPresenter(nullptr); }
  void ShowError(std::string_view, std::string_view) override { shown.push_back(FolderNow()); }
  std::vector<std::vector<std::string>> shown;
};

}  // namespace

TEST_F(BitmapWriterTest, TemporaryIsNamedAsOursAndGoneBeforeAFailureIsShown) {
  // Has to be set before the first save, since FolderNow lists whatever this names.
  watched = dir;
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(3, 3));
  gfx::FileCalls calls = gfx::SystemFileCalls();
  calls.write = WriteWhileListing;
  gfx::InstallFileCalls(&calls);
  ASSERT_EQ(s.SaveBitmapFile(PathOf("chr01-1-ms.bmp").c_str()), 1);
  const std::string prefix = "chr01-1-ms.bmp.korvane-tmp-" + std::to_string(::getpid()) + "-";
  // One entry during the write means that the final name does not exist yet; the data is still
  // under the temporary name.
  ASSERT_EQ(duringWrite.size(), 1u);
  // Only the start is compared, since what follows the process id is the writer's own choice.
  EXPECT_EQ(duringWrite[0].rfind(prefix, 0), 0u) << duringWrite[0];

  ListingBox box;
  calls.write = FailWhileListing;
  gfx::InstallFileCalls(&calls);
  EXPECT_EQ(s.SaveBitmapFile(PathOf("chr02-1-ms.bmp").c_str()), 0);
  // The first save's finished file and the second's temporary.
  ASSERT_EQ(duringWrite.size(), 2u);  // the new temporary existed while it was written
  ASSERT_EQ(box.shown.size(), 1u);
  // The listing is taken inside ShowError, so the temporary was already removed when the box came
  // up, not just by the time the save returned.
  EXPECT_EQ(box.shown[0], std::vector<std::string>{"chr01-1-ms.bmp"});
}

TEST_F(BitmapWriterTest, AMaskPathThatIsNoFileIsNeverOpened) {
  Surface s;
  s.SetImage(std::make_unique<gfx::Bitmap>(2, 2));
  // Opening a FIFO for writing blocks until a reader comes, so a writer that opened this path
  // would hang the test.
  ASSERT_EQ(::mkfifo(PathOf("fifo-ms.bmp").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder-ms.bmp");
  std::filesystem::create_symlink("/dev/null", dir / "null-ms.bmp");
  for (const char* name : {"fifo-ms.bmp", "folder-ms.bmp", "null-ms.bmp"}) {
    EXPECT_EQ(s.SaveBitmapFile(PathOf(name).c_str()), 0) << name;
    // The check follows links, so it would catch a writer that had replaced any of the three names
    // with an ordinary bitmap.
    EXPECT_FALSE(std::filesystem::is_regular_file(dir / name)) << name;
  }
  EXPECT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_EQ(Listing().size(), 3u);  // no temporary left beside them
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo-ms.bmp"));
}
