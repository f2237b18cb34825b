// The viewer on a fresh copy of the demo data, headless and unpaced: masks written once,
// frame counts, and frames checked against what the data says must be on them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo_playback/frame_files.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int PlayfieldLeft = 56;
constexpr int PlayfieldTop = 16;
constexpr std::uint32_t Red = 0xFF0000;  // as 0xRRGGBB

struct GroundRecord {
  int code, xTile, row, xFine, yStart;
  std::string line;
};

struct ViewerRun {
  int status = -1;
  std::string errors;
};

fs::path suiteFolder;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

ViewerRun RunViewer(const fs::path& data, const std::string& input, const fs::path& capture, int every,
                    const std::string& extra = "") {
  const fs::path err = suiteFolder / "stderr.txt";
  std::ofstream(suiteFolder / "input.txt", std::ios::binary) << input;
  const std::string command = std::string(KORVANE_VIEWER_EXE) + " --headless --unpaced --data " +
                              Quote(data) + " --capture " + Quote(capture) + " --capture-every " +
                              std::to_string(every) + " " + extra + " < " + Quote(suiteFolder / "input.txt") +
                              " > /dev/null 2> " + Quote(err);
  ViewerRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  run.errors = text.str();
  return run;
}

std::vector<GroundRecord> ReadGroundRecords(const fs::path& csv) {
  std::ifstream in(csv, std::ios::binary);
  std::vector<GroundRecord> records;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string s; std::getline(fields, s, ',');) f.push_back(s);
    if (f.size() < 8) continue;
    records.push_back({std::stoi(f[0]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]),
                       std::stoi(f[6]), line});
  }
  return records;
}

// The sprite number a ground-object code is drawn with.
int KindOf(int code) {
  switch (code) {
    case 10: return 21;
    case 11: return 22;
    case 12: return 30;
    case 13: return 31;
    default: return code + 10;
  }
}

bool Ordinary(int code) { return code != 4 && code != 7 && code != 12 && code != 13; }

fs::path SpriteFile(const fs::path& data, int kind) {
  char name[32];
  std::snprintf(name, sizeof name, "bmp/chr%02d-1.bmp", kind);
  return data / name;
}

std::vector<fs::path> Frames(const fs::path& folder) {
  std::vector<fs::path> frames;
  for (const auto& entry : fs::directory_iterator(folder)) frames.push_back(entry.path());
  std::sort(frames.begin(), frames.end());
  return frames;
}

// Every opaque pixel of the sprite must be at (left, top) + its offset in the frame.
void ExpectSpriteAt(const RgbImage& frame, const RgbImage& sprite, int left, int top) {
  ASSERT_GT(sprite.width, 0);
  int opaque = 0;
  for (int y = 0; y < sprite.height; ++y)
    for (int x = 0; x < sprite.width; ++x) {
      const std::uint32_t p = sprite.At(x, y);
      if (p == 0) continue;
      ++opaque;
      ASSERT_EQ(frame.At(left + x, top + y), p) << "sprite pixel " << x << "," << y;
    }
  EXPECT_GT(opaque, 0);
}

class DemoPlayback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = std::make_unique<test_support::ScratchFolder>("demo-playback");
    suiteFolder = scratch->Path();
    const std::string command = std::string(KORVANE_DEMO_DATA_EXE) + " " + Quote(suiteFolder / "demo");
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { scratch.reset(); }
  static inline std::unique_ptr<test_support::ScratchFolder> scratch;

  // A fresh copy of the demo as the generator wrote it (no masks yet).
  static fs::path FreshCopy(const std::string& name) {
    const fs::path copy = suiteFolder / name;
    fs::remove_all(copy);
    fs::copy(suiteFolder / "demo", copy, fs::copy_options::recursive);
    return copy;
  }
  static int MaskFiles(const fs::path& data) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(data / "bmp/msk")) n += entry.is_regular_file();
    return n;
  }
};

}  // namespace

TEST_F(DemoPlayback, MasksAreWrittenOnceAndTheSecondStartShowsTheSameFrames) {
  const fs::path data = FreshCopy("twice");
  const ViewerRun first = RunViewer(data, "16\n", suiteFolder / "first", 8);
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_NE(first.errors.find("2360 frames presented"), std::string::npos) << first.errors;
  ASSERT_EQ(MaskFiles(data), 384);
  std::vector<fs::file_time_type> written;
  for (const auto& entry : fs::directory_iterator(data / "bmp/msk")) written.push_back(entry.last_write_time());

  const ViewerRun second = RunViewer(data, "16\n", suiteFolder / "second", 8);
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(MaskFiles(data), 384);
  std::vector<fs::file_time_type> after;
  for (const auto& entry : fs::directory_iterator(data / "bmp/msk")) after.push_back(entry.last_write_time());
  EXPECT_EQ(after, written);

  const auto firstFrames = Frames(suiteFolder / "first");
  const auto secondFrames = Frames(suiteFolder / "second");
  ASSERT_EQ(firstFrames.size(), 295u);
  ASSERT_EQ(secondFrames.size(), firstFrames.size());
  for (std::size_t i = 0; i < firstFrames.size(); ++i) {
    const RgbImage a = ReadPng(firstFrames[i]), b = ReadPng(secondFrames[i]);
    ASSERT_EQ(a.width, 512);
    ASSERT_EQ(a.height, 368);
    // The first start leaves its last generated mask in the buffer's top-left corner. Its top
    // line is never redrawn and streams down left of the labels, above the first label line,
    // and, once the labels stop after row 0 (frame 2048), down the label column as well.
    const bool labelsStopped = i * 8 >= 2048;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        if (x < 8 || (x < 40 && (y < 17 || labelsStopped))) continue;
        ASSERT_EQ(a.At(x, y), b.At(x, y)) << firstFrames[i].filename() << " at " << x << "," << y;
      }
  }
}

TEST_F(DemoPlayback, FramesShowTheBorderTheBarTheRowLabelAndTheFirstSprite) {
  const fs::path data = FreshCopy("expectations");
  // The first ground object of area 16 with an ordinary code, and the frame it first shows in.
  std::vector<GroundRecord> records = ReadGroundRecords(data / "ground_chr_data.csv");
  const GroundRecord* first = nullptr;
  for (const GroundRecord& r : records)
    if (r.row <= 255 && Ordinary(r.code) && (first == nullptr || r.row > first->row)) first = &r;
  ASSERT_NE(first, nullptr);
  const int frameOfRow = (255 - first->row) * 8;
  const ViewerRun run = RunViewer(data, "16\n", suiteFolder / "expect", std::max(frameOfRow, 1));
  ASSERT_EQ(run.status, 0) << run.errors;

  for (const fs::path& file : Frames(suiteFolder / "expect")) {
    const RgbImage frame = ReadPng(file);
    ASSERT_EQ(frame.width, 512) << file;
    for (int y = 47; y <= 336; ++y) {
      ASSERT_EQ(frame.At(55, y), Red) << file << " y " << y;
      ASSERT_EQ(frame.At(280, y), Red) << file << " y " << y;
    }
    for (int x = 55; x <= 280; ++x) {
      ASSERT_EQ(frame.At(x, 47), Red) << file;
      ASSERT_EQ(frame.At(x, 336), Red) << file;
      for (int y = 0; y <= 8; ++y) ASSERT_EQ(frame.At(x, y), 0u) << file << " " << x << "," << y;
    }
  }

  // Frame 0 is row 255's first: its label " 255" in glyphs 0, 18, 21, 21, one pixel down.
  const RgbImage frame0 = ReadPng((suiteFolder / "expect" / "frame-000000.png").string());
  const int glyphs[4] = {0, 18, 21, 21};
  for (int cell = 0; cell < 4; ++cell) {
    char name[40];
    std::snprintf(name, sizeof name, "bmp/asc_chr/asc_chr%02d.bmp", glyphs[cell]);
    const RgbImage glyph = ReadBmp24((data / name).string());
    ASSERT_EQ(glyph.width, 8) << name;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(frame0.At(8 + 8 * cell + x, 17 + y), glyph.At(x, y)) << name << " " << x << "," << y;
  }

  // The object is drawn in its row's first frame, already moved down one pixel.
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frameOfRow);
  const RgbImage spawnFrame = ReadPng((suiteFolder / "expect" / name).string());
  ASSERT_EQ(spawnFrame.width, 512) << name;
  ExpectSpriteAt(spawnFrame, ReadBmp24(SpriteFile(data, KindOf(first->code)).string()),
                 PlayfieldLeft + first->xTile * 8 + first->xFine, PlayfieldTop + first->yStart + 1);
}

TEST_F(DemoPlayback, AreasPlayedOneAfterAnotherKeepTheirObjects) {
  const fs::path data = FreshCopy("carry-over");
  // Move one ordinary object to map row 0 at yStart 0: it rides 320 pixels by the end of the
  // area and must still be in its slot, drawn at y 321, in the next area's first frame.
  std::vector<GroundRecord> records = ReadGroundRecords(data / "ground_chr_data.csv");
  const auto chosen = std::find_if(records.begin(), records.end(),
                                   [](const GroundRecord& r) { return Ordinary(r.code) && r.xTile < 20; });
  ASSERT_NE(chosen, records.end());
  std::ifstream in(data / "ground_chr_data.csv", std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  in.close();
  std::string text = whole.str();
  std::stringstream fields(chosen->line);
  std::vector<std::string> f;
  for (std::string s; std::getline(fields, s, ',');) f.push_back(s);
  f[4] = "0";
  f[6] = "0";
  std::string edited = f[0];
  for (std::size_t i = 1; i < f.size(); ++i) edited += "," + f[i];
  text.replace(text.find(chosen->line), chosen->line.size(), edited);
  std::ofstream(data / "ground_chr_data.csv", std::ios::binary) << text;

  const ViewerRun run = RunViewer(data, "16\nx16\n", suiteFolder / "carry", 2360);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("4720 frames presented"), std::string::npos) << run.errors;
  const RgbImage nextAreaFirst = ReadPng((suiteFolder / "carry" / "frame-002360.png").string());
  ASSERT_EQ(nextAreaFirst.width, 512);
  ExpectSpriteAt(nextAreaFirst, ReadBmp24(SpriteFile(data, KindOf(chosen->code)).string()),
                 PlayfieldLeft + chosen->xTile * 8 + chosen->xFine, PlayfieldTop + 321);
}

TEST_F(DemoPlayback, EscapePressedDuringPlaybackIsThePendingKeyOfTheWaitAfterIt) {
  const fs::path data = FreshCopy("escape");
  // Paused at frame 100 and resumed at 130. The press is remembered as a key, so the wait after
  // the area returns at once and the next line plays area 16 again; without it the wait would
  // take the "1" and the prompt would read 6.
  const ViewerRun run = RunViewer(data, "16\n16\n", suiteFolder / "escape-frames", 1000,
                                  "--escape-at 100,130");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("4720 frames presented"), std::string::npos) << run.errors;
}

TEST_F(DemoPlayback, ScriptedKeysTakeAScreenshotLeaveTheAreaAndEachCountsAsAKey) {
  const fs::path data = FreshCopy("keys");
  const fs::path start = suiteFolder / "keys-start";
  fs::create_directories(start);
  std::ofstream(suiteFolder / "keys-input.txt", std::ios::binary) << "16\n";
  // --area answers the first prompt: F12 after frame 40, Q after 60, then the typed 16 plays
  // the area in full, whose end wait the pending Q must not end: the end of input ends it.
  const std::string command = "cd " + Quote(start) + " && " + KORVANE_VIEWER_EXE +
                              " --headless --unpaced --data " + Quote(data) +
                              " --area=16 --keys-at 40:F12,60:q < " +
                              Quote(suiteFolder / "keys-input.txt") + " > " +
                              Quote(suiteFolder / "keys-out.txt") + " 2> " +
                              Quote(suiteFolder / "keys-err.txt");
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::stringstream err, out;
  err << std::ifstream(suiteFolder / "keys-err.txt").rdbuf();
  out << std::ifstream(suiteFolder / "keys-out.txt").rdbuf();
  EXPECT_NE(err.str().find(" 2420 frames presented"), std::string::npos) << err.str();
  // After the loading's record numbers: the answer given, then the prompt answered from input.
  EXPECT_TRUE(out.str().ends_with("\nAREA=16\nAREA=16\n")) << out.str();
  const RgbImage shot = ReadPng((start / "korvane-16-39.png").string());
  EXPECT_EQ(shot.width, 512);
  EXPECT_EQ(shot.height, 368);
}

TEST_F(DemoPlayback, ExportAllWritesEveryAreaWithTheTablesObjectsAndNoMask) {
  const fs::path data = FreshCopy("export");
  const fs::path pictures = suiteFolder / "export-pictures";
  const std::string command = std::string(KORVANE_VIEWER_EXE) + " --export-all=" + Quote(pictures) +
                              " --data " + Quote(data) + " 2> " + Quote(suiteFolder / "export-err.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(MaskFiles(data), 0) << "masks are generated in memory only";

  // Every ground record of an area's rows is listed, but the release, which spawns nothing;
  // a cluster brings four companions.
  const std::vector<GroundRecord> records = ReadGroundRecords(data / "ground_chr_data.csv");
  for (int area = 1; area <= 16; ++area) {
    char name[16];
    std::snprintf(name, sizeof name, "area-%02d", area);
    const RgbImage picture = ReadPng((pictures / (std::string(name) + ".png")).string());
    EXPECT_EQ(picture.width, 264) << name;
    EXPECT_EQ(picture.height, 2048) << name;
    std::stringstream json;
    json << std::ifstream(pictures / (std::string(name) + ".json")).rdbuf();
    const std::string text = json.str();
    const int firstRow = (16 - area) * 256;
    int expected = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const GroundRecord& r = records[k];
      if (r.row < firstRow || r.row > firstRow + 255 || r.code == 13) continue;
      expected += r.code == 7 ? 5 : 1;
      const std::string entry = "\"record\": " + std::to_string(k + 1) + ", \"code\": " +
                                std::to_string(r.code) + ", \"kind\": " +
                                std::to_string(KindOf(r.code)) + ", \"spawnRow\": " +
                                std::to_string(r.row);
      EXPECT_NE(text.find(entry), std::string::npos) << name << ": " << entry;
    }
    int listed = 0;
    for (std::size_t at = text.find("ground_chr_data.csv"); at != std::string::npos;
         at = text.find("ground_chr_data.csv", at + 1))
      ++listed;
    EXPECT_EQ(listed, expected) << name;
  }
}

TEST_F(DemoPlayback, OverlaysAndSpeedKeysLeaveTheCapturesAsTheyAre) {
  const fs::path data = FreshCopy("overlays");
  ASSERT_EQ(RunViewer(data, "16\n", suiteFolder / "overlays-masks", 10000).status, 0);
  const ViewerRun plain = RunViewer(data, "16\n", suiteFolder / "overlays-plain", 97);
  const ViewerRun overlaid = RunViewer(data, "16\n", suiteFolder / "overlays-on", 97,
                                       "--status --keys-at 10:g,11:o,12:F1,13:bracketright,14:Tab");
  ASSERT_EQ(plain.status, 0) << plain.errors;
  ASSERT_EQ(overlaid.status, 0) << overlaid.errors;
  const auto plainFrames = Frames(suiteFolder / "overlays-plain");
  const auto overlaidFrames = Frames(suiteFolder / "overlays-on");
  ASSERT_EQ(plainFrames.size(), 25u);
  ASSERT_EQ(overlaidFrames.size(), plainFrames.size());
  for (std::size_t i = 0; i < plainFrames.size(); ++i) {
    EXPECT_EQ(plainFrames[i].filename(), overlaidFrames[i].filename());
    EXPECT_EQ(ReadPng(plainFrames[i]).pixels, ReadPng(overlaidFrames[i]).pixels)
        << overlaidFrames[i].filename();
  }
}

// A program folder without the window's module: a window start says why and ends with the
// status that makes scripts fall back to headless; a headless start does not need the module.
TEST_F(DemoPlayback, ProgramWithoutItsWindowModuleSaysWhyAndPlaysHeadless) {
  const fs::path alone = suiteFolder / "without-window-module";
  fs::create_directories(alone);
  for (const char* file : {"korvane-map", "libkorvane_platform.so", "libkorvane_gfx.so"}) {
    fs::copy_file(fs::path(KORVANE_VIEWER_EXE).parent_path() / file, alone / file,
                  fs::copy_options::overwrite_existing);
  }
  const fs::path data = FreshCopy("without-window-module-data");
  const fs::path err = suiteFolder / "without-window-module.txt";
  const std::string windowed = "DISPLAY=:0 " + Quote(alone / "korvane-map") + " --data " +
                               Quote(data) + " < /dev/null > /dev/null 2> " + Quote(err);
  const int raw = std::system(windowed.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  EXPECT_NE(text.str().find("korvane-window.so"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("no display can be opened"), std::string::npos) << text.str();

  const std::string headless = Quote(alone / "korvane-map") + " --headless --unpaced --data " +
                               Quote(data) + " < /dev/null > /dev/null 2> " + Quote(err);
  EXPECT_EQ(std::system(headless.c_str()), 0);
}
