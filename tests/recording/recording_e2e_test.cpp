// The viewer recording area 16 of the demo data, headless and unpaced, as a user would run
// it: the lossless file decodes to exactly the frames captured as PNG in the same run and to
// the committed fingerprint of every frame, and a recording that fails is told once while
// the playback goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/recorder_readback.h"
#include "tests/demo_playback/frame_files.h"
#include "tests/demo_playback/frame_hash.h"
#include "tests/recording/full_disk.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int AreaSixteenFrames = 2360;  // rows 255 down to -39, eight frames each
constexpr std::size_t CaptureEvery = 8;  // the fingerprints check the frames between

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::uint32_t RgbOf(gfx::Colorref c) {
  return (std::uint32_t{gfx::RedOf(c)} << 16) | (std::uint32_t{gfx::GreenOf(c)} << 8) |
         gfx::BlueOf(c);
}

// Where the decoded frame first differs from the captured one; empty when they are equal.
std::string FirstDifference(const gfx::Bitmap& decoded, const RgbImage& png) {
  if (decoded.Width() != png.width || decoded.Height() != png.height) return "another size";
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      if (RgbOf(decoded.PixelAt(x, y)) != png.At(x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
      }
    }
  }
  return {};
}

std::uint64_t FrameHash(const gfx::Bitmap& frame) {
  std::uint64_t hash = FrameHashStart;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) hash = HashRgbPixel(hash, RgbOf(frame.PixelAt(x, y)));
  }
  return hash;
}

// The committed fingerprints of every frame of area 16: a frame may match the first start's
// (which writes the masks) or a later start's.
std::vector<std::pair<std::uint64_t, std::uint64_t>> AreaSixteenFingerprints() {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> starts;
  std::ifstream in(KORVANE_AREA16_FRAMES);
  for (std::string line; std::getline(in, line);) {
    unsigned long long frame = 0, first = 0, later = 0;
    if (std::sscanf(line.c_str(), "%llu %llx %llx", &frame, &first, &later) == 3) {
      starts.emplace_back(first, later);
    }
  }
  return starts;
}

struct ViewerRun {
  int status = -1;
  std::string errors;
};

class RecordingRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suite_ = new test_support::ScratchFolder("recording-run");
    const std::string command =
        std::string(KORVANE_DEMO_DATA_EXE) + " " + Quote(suite_->Path() / "demo") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete suite_;
    suite_ = nullptr;
  }

  // Plays area 16 once; the exit status comes back through the shell.
  static ViewerRun PlayAreaSixteen(const std::string& options,
                                   const std::string& viewer = KORVANE_VIEWER_EXE) {
    const fs::path folder = suite_->Path();
    const std::string command = "printf '16\\n' | " + Quote(viewer) +
                                " --headless --unpaced --data " + Quote(folder / "demo") + " " +
                                options + " > /dev/null 2> " + Quote(folder / "stderr.txt") +
                                "; echo $? > " + Quote(folder / "status.txt");
    std::system(command.c_str());
    ViewerRun run;
    run.status = std::stoi(test_support::ReadFile(folder / "status.txt"));
    run.errors = test_support::ReadFile(folder / "stderr.txt");
    return run;
  }

  static test_support::ScratchFolder* suite_;
};

test_support::ScratchFolder* RecordingRun::suite_ = nullptr;

TEST_F(RecordingRun, LosslessFileHoldsExactlyTheCapturedFramesAtTheCadence) {
  const fs::path capture = suite_->Path() / "capture";
  const fs::path video = suite_->Path() / "area16.mkv";
  // Every eighth frame is captured: writing PNG files is what takes the time here.
  const ViewerRun run = PlayAreaSixteen("--capture " + Quote(capture) + " --capture-every " +
                                        std::to_string(CaptureEvery) + " --record " + Quote(video));
  ASSERT_EQ(run.status, 0) << run.errors;

  const auto fingerprints = AreaSixteenFingerprints();
  ASSERT_EQ(fingerprints.size(), static_cast<std::size_t>(AreaSixteenFrames));
  std::size_t count = 0;
  const std::string read = gfx::ReadRecording(video.string(), [&](gfx::RecordedFrame&& frame) {
    const std::size_t k = count++;
    // 34, 34, 33 ms: frame k is shown 101 ms per three frames after frame 0.
    EXPECT_EQ(frame.timestampMs, static_cast<std::int64_t>(101 * (k / 3) + 34 * (k % 3)))
        << "frame " << k;
    if (k >= fingerprints.size()) return;
    const std::uint64_t hash = FrameHash(frame.image);
    EXPECT_TRUE(hash == fingerprints[k].first || hash == fingerprints[k].second) << "frame " << k;
    if (k % CaptureEvery != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06zu.png", k);
    EXPECT_EQ(FirstDifference(frame.image, ReadPng((capture / name).string())), "") << name;
  });
  ASSERT_EQ(read, "");
  EXPECT_EQ(count, static_cast<std::size_t>(AreaSixteenFrames));
}

TEST_F(RecordingRun, PausedTimeIsNotRecorded) {
  // Escape at frame 100 pauses for about a second; frames 96..104 are recorded.
  const fs::path video = suite_->Path() / "paused.mkv";
  const ViewerRun run =
      PlayAreaSixteen("--escape-at 100,130 --record-frames 96-104 --record " + Quote(video));
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<gfx::RecordedFrame> frames;
  ASSERT_EQ(gfx::ReadRecording(video.string(), frames), "");
  std::vector<std::int64_t> stamps;
  for (const gfx::RecordedFrame& frame : frames) stamps.push_back(frame.timestampMs);
  EXPECT_EQ(stamps, (std::vector<std::int64_t>{0, 34, 68, 101, 135, 169, 202, 236, 270}));
}

TEST_F(RecordingRun, ScaleFollowsTheFormatUnlessGiven) {
  struct Case {
    std::string file, options;
    int width, height;
  };
  const Case cases[] = {
      {"default.mp4", "", 1024, 736},
      {"one.mp4", "--record-scale 1", 512, 368},
      {"default.gif", "", 512, 368},
      {"three.gif", "--record-scale=3", 1536, 1104},
  };
  for (const Case& c : cases) {
    const fs::path video = suite_->Path() / c.file;
    const ViewerRun run =
        PlayAreaSixteen("--record-frames 0-5 " + c.options + " --record " + Quote(video));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<gfx::RecordedFrame> frames;
    ASSERT_EQ(gfx::ReadRecording(video.string(), frames), "");
    ASSERT_EQ(frames.size(), 6u) << c.file;
    EXPECT_EQ(frames[0].image.Width(), c.width) << c.file;
    EXPECT_EQ(frames[0].image.Height(), c.height) << c.file;
  }
}

TEST_F(RecordingRun, FailedRecordingIsToldOnceThePlaybackGoesOnAndTheStatusSaysSo) {
  FullDisk disk(suite_->Path());
  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {(suite_->Path() / "missing-folder" / "area.mkv").string(), "No such file or directory"},
      {disk.File(), "No space left on device"},
  };
  for (const Case& c : cases) {
    const ViewerRun run = PlayAreaSixteen("--record " + Quote(c.file));
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(Occurrences(run.errors, "recording failed"), 1) << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(std::to_string(AreaSixteenFrames) + " frames presented"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(c.file));
  }
  EXPECT_TRUE(fs::is_empty(disk.Folder()));
}

TEST_F(RecordingRun, ViewerWithoutItsRecorderModulePlaysAndSaysWhyItCannotRecord) {
  const fs::path alone = suite_->Path() / "alone";
  fs::create_directories(alone);
  // The program and the libraries beside it, without the recorder module.
  for (const char* file : {"korvane-map", "libkorvane_platform.so", "libkorvane_gfx.so"}) {
    fs::copy_file(fs::path(KORVANE_VIEWER_EXE).parent_path() / file, alone / file,
                  fs::copy_options::overwrite_existing);
  }
  const fs::path file = suite_->Path() / "unrecorded.mkv";
  const ViewerRun run = PlayAreaSixteen("--record " + Quote(file.string()),
                                        (alone / "korvane-map").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Occurrences(run.errors, "recording is not available: "), 1) << run.errors;
  EXPECT_NE(run.errors.find("korvane-recorder.so"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(std::to_string(AreaSixteenFrames) + " frames presented"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
