// The recorder in each format, read back with FFmpeg: the lossless file equals its frames,
// H.264 stays close to them, the GIF keeps their colours, and failures are reported once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/recorder_readback.h"
#include "platform/video_recorder.h"
#include "tests/recording/full_disk.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// 34, 34, 33 ms: three frames per 101 ms.
const std::vector<std::int64_t> Cadence = {0, 34, 68, 101, 135, 169, 202, 236, 270};

// Every pixel its own colour from `colours` (all 2^24 when 0).
gfx::Bitmap NoiseFrame(int width, int height, unsigned seed, std::uint32_t colours = 0) {
  // The standard fixes the sequence of mt19937, so a seed gives the same frame on each run and
  // platform.
  std::mt19937 random(seed);
  gfx::Bitmap frame(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = random();
      // The factor spreads a remainder over all three channels, keeps remainders distinct and
      // stays within 24 bits: 249, the largest used in these tests, becomes 0xFAF4EB.
      frame.Row(y)[x] = colours == 0 ? (value & gfx::ColorMask) : (value % colours) * 0x010203;
    }
  }
  return frame;
}

// Pixel art: 4 x 4 blocks of flat colour, moved down one pixel a frame as the map scrolls.
gfx::Bitmap BlockFrame(int width, int height, int shift) {
  gfx::Bitmap frame(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Adding 64 keeps the sum from going negative for shifts up to 64, so the division rounds
      // evenly. Row 0 at shift 0 and row 1 at shift 1 both give 64 / 4 = 16, which is the downward
      // scroll.
      const auto block = static_cast<std::uint32_t>((y + 64 - shift) / 4 * 131 + x / 4 * 17);
      frame.Row(y)[x] = gfx::Rgb(block * 37 % 256, block * 91 % 256, block * 53 % 256);
    }
  }
  return frame;
}

// Integer division repeats each source pixel as a square: at scale 3, output columns 0 to 2 read
// source column 0 and columns 3 to 5 read column 1.
gfx::Bitmap Enlarge(const gfx::Bitmap& image, int scale) {
  gfx::Bitmap out(image.Width() * scale, image.Height() * scale);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.Row(y)[x] = image.PixelAt(x / scale, y / scale);
  }
  return out;
}

// Where the two first differ, for a readable failure.
std::string FirstDifference(const gfx::Bitmap& actual, const gfx::Bitmap& expected) {
  // Sizes are compared first because the loops below use the same coordinates on both images.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return "size " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height()) +
           ", expected " + std::to_string(expected.Width()) + "x" +
           std::to_string(expected.Height());
  }
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.PixelAt(x, y) != expected.PixelAt(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, expected %06X", x, y,
                      actual.PixelAt(x, y), expected.PixelAt(x, y));
        return text;
      }
    }
  }
  // An empty string means equal, so the tests compare with "" and a failure prints the offending
  // pixel.
  return {};
}

// Peak signal-to-noise ratio in decibels, over the three channels of all pixels; higher is closer.
// The images must have the same size and at least one pixel.
double Psnr(const gfx::Bitmap& actual, const gfx::Bitmap& expected) {
  double squares = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const gfx::Colorref a = actual.PixelAt(x, y), e = expected.PixelAt(x, y);
      const double d[3] = {double(gfx::RedOf(a)) - gfx::RedOf(e),
                           double(gfx::GreenOf(a)) - gfx::GreenOf(e),
                           double(gfx::BlueOf(a)) - gfx::BlueOf(e)};
      squares += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    }
  }
  const double mean = squares / (3.0 * actual.Width() * actual.Height());
  // Identical images have a mean of 0, which cannot be divided by, so they get 99, above the limit
  // the tests ask for. A mean squared error of about 6.5 gives 40 dB.
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// Records the frames at the cadence's stamps; every call must succeed.
void Record(const std::string& path, const std::vector<gfx::Bitmap>& frames,
            const gfx::RecordingOptions& options = {}) {
  // A failed ASSERT leaves only this helper; the calling test still goes on to read the file.
  std::unique_ptr<gfx::VideoRecorder> recorder = gfx::CreateVideoRecorder();
  ASSERT_EQ(recorder->Open(path, options), "");
  // Stamps are taken by index, so a caller may pass at most the nine frames that Cadence covers.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(recorder->Push(frames[i], Cadence[i]), "") << "frame " << i;
  }
  ASSERT_EQ(recorder->Finish(), "");
}

std::vector<gfx::RecordedFrame> ReadBack(const std::string& path) {
  std::vector<gfx::RecordedFrame> frames;
  // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failed read
  // the caller's size check stops the test.
  EXPECT_EQ(gfx::ReadRecording(path, frames), "");
  return frames;
}

std::vector<std::int64_t> Timestamps(const std::vector<gfx::RecordedFrame>& frames) {
  std::vector<std::int64_t> stamps;
  for (const gfx::RecordedFrame& frame : frames) stamps.push_back(frame.timestampMs);
  return stamps;
}

TEST(Recorder, MkvDecodesToEveryFramePixelForPixelAtTheCadence) {
  test_support::ScratchFolder folder("recording");
  std::vector<gfx::Bitmap> frames;
  // A different seed for each frame makes a swapped or repeated frame show up as a pixel
  // difference.
  for (unsigned i = 0; i < Cadence.size(); ++i) frames.push_back(NoiseFrame(37, 23, i));
  Record((folder.Path() / "noise.mkv").string(), frames);

  const std::vector<gfx::RecordedFrame> decoded = ReadBack((folder.Path() / "noise.mkv").string());
  ASSERT_EQ(decoded.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(FirstDifference(decoded[i].image, frames[i]), "") << "frame " << i;
  }
  EXPECT_EQ(Timestamps(decoded), Cadence);
  // The recording is written under the .part name, which must be gone once Finish has succeeded.
  EXPECT_FALSE(fs::exists((folder.Path() / "noise.mkv.part").string()));
}

TEST(Recorder, FrameRangeStartsTheClockAtItsFirstFrameAndEndsTheFileAtItsLast) {
  test_support::ScratchFolder folder("recording");
  const std::string path = (folder.Path() / "range.mkv").string();
  std::unique_ptr<gfx::VideoRecorder> recorder = gfx::CreateVideoRecorder();
  gfx::RecordingOptions options;
  options.scale = 3;
  // Frames count from 0 and both ends belong to the range, so 2 to 4 selects three of the seven
  // pushed. Pushes 5 and 6 come after the file is closed and must still succeed.
  options.firstFrame = 2;
  options.lastFrame = 4;
  ASSERT_EQ(recorder->Open(path, options), "");
  std::vector<gfx::Bitmap> frames;
  for (unsigned i = 0; i < 7; ++i) {
    frames.push_back(NoiseFrame(11, 7, i));
    ASSERT_EQ(recorder->Push(frames.back(), Cadence[i]), "");
  }
  // Complete before Finish: the last frame of the range closed it.
  ASSERT_TRUE(fs::exists(path));
  const std::vector<gfx::RecordedFrame> decoded = ReadBack(path);
  ASSERT_EQ(decoded.size(), 3u);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    EXPECT_EQ(FirstDifference(decoded[i].image, Enlarge(frames[i + 2], 3)), "") << "frame " << i;
  }
  // The selected stamps 68, 101 and 135 are shifted by the first of them: 0, 33 and 67.
  EXPECT_EQ(Timestamps(decoded), (std::vector<std::int64_t>{0, 33, 67}));
  // The range has already completed the file, so Finish has nothing left to report.
  EXPECT_EQ(recorder->Finish(), "");
}

TEST(Recorder, Mp4IsTwiceTheSizeAndCloseToTheFrames) {
  test_support::ScratchFolder folder("recording");
  std::vector<gfx::Bitmap> frames;
  for (std::size_t i = 0; i < Cadence.size(); ++i) {
    frames.push_back(BlockFrame(64, 48, static_cast<int>(i)));
  }
  // No scale is given here, so the doubling checked below is what the recorder chooses for MP4 by
  // default.
  Record((folder.Path() / "blocks.mp4").string(), frames);

  const std::vector<gfx::RecordedFrame> decoded = ReadBack((folder.Path() / "blocks.mp4").string());
  ASSERT_EQ(decoded.size(), frames.size());
  EXPECT_EQ(Timestamps(decoded), Cadence);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const gfx::Bitmap expected = Enlarge(frames[i], 2);
    // The size is asserted before Psnr runs, because Psnr reads both images at the same
    // coordinates without checking.
    ASSERT_EQ(decoded[i].image.Width(), expected.Width());
    ASSERT_EQ(decoded[i].image.Height(), expected.Height());
    // H.264 is lossy, so closeness is tested instead of equality: above 40 dB the mean squared
    // error per channel is below about 6.5.
    EXPECT_GT(Psnr(decoded[i].image, expected), 40.0) << "frame " << i;
  }
}

TEST(Recorder, GifKeepsTheColoursOfEachFrame) {
  test_support::ScratchFolder folder("recording");
  const gfx::Bitmap first = NoiseFrame(33, 17, 1, 200);
  // The first frame's colours in other places, so its palette serves again.
  gfx::Bitmap subset(33, 17);
  for (int y = 0; y < 17; ++y) {
    // The picture is turned by 180 degrees: pixel (0, 0) takes (32, 16). The set of colours stays
    // the same while their places change.
    for (int x = 0; x < 33; ++x) subset.Row(y)[x] = first.PixelAt(32 - x, 16 - y);
  }
  // 256 colours none of which the first frame has.
  gfx::Bitmap other(33, 17);
  for (int y = 0; y < 17; ++y) {
    // The 561 pixels run through all 256 greens. Red in the first frame goes no higher than 200,
    // so red 255 cannot match any of its colours.
    for (int x = 0; x < 33; ++x) other.Row(y)[x] = gfx::Rgb(255, (y * 33 + x) % 256, 7);
  }
  // The last frame brings up to 250 further colours, which still fit one GIF palette. The four
  // stamps 0, 34, 68 and 101 ms become 0, 3, 7 and 10 centiseconds.
  const std::vector<gfx::Bitmap> frames = {first, subset, other, NoiseFrame(33, 17, 2, 250)};
  Record((folder.Path() / "clip.gif").string(), frames);

  const std::vector<gfx::RecordedFrame> decoded = ReadBack((folder.Path() / "clip.gif").string());
  ASSERT_EQ(decoded.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(FirstDifference(decoded[i].image, frames[i]), "") << "frame " << i;
  }
  // Delays are whole centiseconds; each stamp rounds to the nearest.
  EXPECT_EQ(Timestamps(decoded), (std::vector<std::int64_t>{0, 30, 70, 100}));
}

TEST(Recorder, GifFrameOfMoreThan256ColoursTakesTheNearestForTheRest) {
  test_support::ScratchFolder folder("recording");
  // Colours 0..255 first, then 44 that are each one step of red from one of them.
  gfx::Bitmap frame(300, 1);
  for (int x = 0; x < 300; ++x) {
    // Pixel 256 is (1, 0, 128), one step from (0, 0, 128) and farther from every other colour
    // among the first 256, so the nearest entry is unambiguous.
    frame.Row(0)[x] = x < 256 ? gfx::Rgb(0, x, 128) : gfx::Rgb(1, x - 256, 128);
  }
  Record((folder.Path() / "many.gif").string(), {frame});

  const std::vector<gfx::RecordedFrame> decoded = ReadBack((folder.Path() / "many.gif").string());
  ASSERT_EQ(decoded.size(), 1u);
  for (int x = 0; x < 300; ++x) {
    // The first 256 pixels keep their colour exactly and the rest fall back to red 0: pixel 299
    // has green 299 - 256 = 43.
    EXPECT_EQ(decoded[0].image.PixelAt(x, 0), gfx::Rgb(0, x % 256, 128)) << "x " << x;
  }
}

TEST(Recorder, RefusesAtOpenWithTheReason) {
  test_support::ScratchFolder folder("recording");
  struct Case {
    std::string path;
    int scale;
    std::uint64_t first, last;
    std::string reason;
  };
  // Each row expects its own reason. The scales 9 and -1 lie outside 1 to 8, and the range 5 to 4
  // is reversed by a single frame.
  const Case cases[] = {
      {(folder.Path() / "missing-folder/a.mkv").string(), 0, 0, 99, "No such file or directory"},
      {(folder.Path() / "a.avi").string(), 0, 0, 99, "must end in .mkv, .mp4 or .gif"},
      {(folder.Path() / "a.mkv").string(), 9, 0, 99, "scale must be 1 to 8"},
      {(folder.Path() / "a.mkv").string(), -1, 0, 99, "scale must be 1 to 8"},
      {(folder.Path() / "a.gif").string(), 1, 5, 4, "range ends before it starts"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<gfx::VideoRecorder> recorder = gfx::CreateVideoRecorder();
    gfx::RecordingOptions options;
    options.scale = c.scale;
    options.firstFrame = c.first;
    options.lastFrame = c.last;
    // The reason is searched for within the message, which may hold more text around it.
    EXPECT_NE(recorder->Open(c.path, options).find(c.reason), std::string::npos) << c.path;
    // A recording that never opened takes frames without complaint and writes nothing.
    EXPECT_EQ(recorder->Push(NoiseFrame(4, 4, 0), 0), "");
    EXPECT_EQ(recorder->Finish(), "");
  }
  // The folder is checked after all cases, so a refused Open must not leave even a partial file.
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(Recorder, FrameThatWouldGrowPastTheEncodersLimitIsRefused) {
  test_support::ScratchFolder folder("recording");
  std::unique_ptr<gfx::VideoRecorder> recorder = gfx::CreateVideoRecorder();
  gfx::RecordingOptions options;
  // At this scale the 1025 pixels of width below become 8200, just past 8192; a width of 1024
  // would meet the limit exactly.
  options.scale = 8;
  ASSERT_EQ(recorder->Open((folder.Path() / "wide.mp4").string(), options), "");
  // The encoding thread finds it: the report comes from whichever call follows.
  const std::string report = recorder->Push(gfx::Bitmap(1025, 2), 0) + recorder->Finish();
  EXPECT_NE(report.find("larger than 8192 pixels a side"), std::string::npos) << report;
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// Open succeeds because nothing is wrong yet; only Finish can know that no frame came. The second
// Finish returns "" since the failure has already been delivered.
TEST(Recorder, NoFrameAtAllIsReportedOnceAndLeavesNoFile) {
  test_support::ScratchFolder folder("recording");
  std::unique_ptr<gfx::VideoRecorder> recorder = gfx::CreateVideoRecorder();
  ASSERT_EQ(recorder->Open((folder.Path() / "empty.mp4").string(), {}), "");
  EXPECT_NE(recorder->Finish().find("no frame"), std::string::npos);
  EXPECT_EQ(recorder->Finish(), "");
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(Recorder, FullDiskIsReportedOnceAndTheRestIsDropped) {
  test_support::ScratchFolder folder("recording");
  // Declared after the scratch folder, so it is destroyed first and a mounted disk is unmounted
  // before the folder's own destructor runs.
  FullDisk disk(folder.Path());
  std::unique_ptr<gfx::VideoRecorder> recorder = gfx::CreateVideoRecorder();
  ASSERT_EQ(recorder->Open(disk.File(), {}), "");
  // Noise does not compress: 60 frames of 36 KB are far more than the disk holds.
  std::vector<std::string> reports;
  // A frame is 128 * 96 * 3 = 36864 bytes, so 60 come to about 2.2 MB against a 256 KB disk.
  // Alternating two frames of noise makes each differ from the one before without generating 60.
  const gfx::Bitmap frames[2] = {NoiseFrame(128, 96, 1), NoiseFrame(128, 96, 2)};
  for (int i = 0; i < 60; ++i) {
    // Which push reports the failure is left open; whatever is not empty is collected, and the
    // pushes after it must stay silent.
    std::string report = recorder->Push(frames[i % 2], 34 * i);
    if (!report.empty()) reports.push_back(report);
  }
  std::string last = recorder->Finish();
  if (!last.empty()) reports.push_back(last);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("No space left on device"), std::string::npos) << reports[0];
  // The partial file must be removed after the failure, and where mounting was not possible that
  // means the link to /dev/full.
  EXPECT_TRUE(fs::is_empty(disk.Folder()));
}

}  // namespace
