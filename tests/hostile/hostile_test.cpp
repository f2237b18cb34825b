// The headless viewer against what a hostile or broken machine hands it: special files and
// folders where data files should be, truncated and lying files of each kind, prompt lines
// of every shape, a capture folder that refuses frames and an output that goes away. Each
// run must end by itself with its status (the ctest TIMEOUT bounds the wait); a viewer still
// running when the test ends is killed with it.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr const char* MapFile = "area_mapdata.csv";
constexpr const char* GroundFile = "ground_chr_data.csv";
constexpr const char* MoverFile = "vetrinox_move_data.csv";
constexpr const char* TileFile = "bmp/map/000.bmp";
constexpr const char* SpriteFile = "bmp/chr01-1.bmp";
constexpr const char* MaskFile = "bmp/msk/chr01-1-ms.bmp";
constexpr const char* GlyphFile = "bmp/asc_chr/asc_chr65.bmp";

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct ViewerRun {
  int status = -1;  // exit status; 128 + N when killed by signal N
  std::string errors;
};

// The viewer on `data` with `input` as standard input, its standard error kept.
// `output` is where standard output goes (a descriptor; -1 for /dev/null).
ViewerRun RunViewer(const fs::path& scratch, const fs::path& data, const std::string& input,
              const std::vector<std::string>& extra = {}, int output = -1) {
  const fs::path inputFile = scratch / "input.bin", errorFile = scratch / "stderr.txt";
  WriteBytes(inputFile, input);
  std::vector<std::string> args = {KORVANE_VIEWER_EXE, "--headless", "--unpaced", "--data",
                                   data.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a hung viewer goes with the test that timed out
    const int in = open(inputFile.c_str(), O_RDONLY);
    const int out = output >= 0 ? output : open("/dev/null", O_WRONLY);
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ViewerRun run;
  int raw = 0;
  if (pid > 0 && waitpid(pid, &raw, 0) == pid) {
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  run.errors = test_support::ReadFile(errorFile);
  return run;
}

// Ways to spoil a data file.
void Remove(const fs::path& path) { fs::remove_all(path); }
void MakeFifo(const fs::path& path) {
  Remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}
void LinkToDevZero(const fs::path& path) {
  Remove(path);
  fs::create_symlink("/dev/zero", path);
}
void MakeFolder(const fs::path& path) {
  Remove(path);
  fs::create_directories(path / "inside");
}
void MakeSocket(const fs::path& path) {
  Remove(path);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  close(fd);  // the socket file stays
}
void Truncate(const fs::path& path, std::uintmax_t size) { fs::resize_file(path, size); }
void Replace(const fs::path& path, const std::string& bytes) {
  Remove(path);
  WriteBytes(path, bytes);
}
std::string FileBytes(const fs::path& path) { return test_support::ReadFile(path); }

// A BMP header that promises more than the file holds.
std::string LyingBmp(std::uint32_t width, std::uint32_t height, std::uint16_t bitCount) {
  std::string b = "BM";
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(54 + 16, 4), put(0, 4), put(54, 4);
  put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(bitCount, 2), put(0, 4);
  put(0x7FFFFFFF, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
  return b + std::string(16, '\x55');
}

struct Case {
  const char* name;
  std::function<void(const fs::path& data)> spoil;
  std::string input = "16\n";
};

const Case DataCases[] = {
    // Special files under every kind of name.
    {"FifoMap", [](const fs::path& d) { MakeFifo(d / MapFile); }},
    {"FifoGroundTable", [](const fs::path& d) { MakeFifo(d / GroundFile); }},
    {"FifoMoverTable", [](const fs::path& d) { MakeFifo(d / MoverFile); }},
    {"FifoTile", [](const fs::path& d) { MakeFifo(d / TileFile); }},
    {"FifoSprite", [](const fs::path& d) { MakeFifo(d / SpriteFile); }},
    {"FifoMask", [](const fs::path& d) { MakeFifo(d / MaskFile); }},
    {"FifoGlyph", [](const fs::path& d) { MakeFifo(d / GlyphFile); }},
    {"DevZeroMap", [](const fs::path& d) { LinkToDevZero(d / MapFile); }},
    {"DevZeroGroundTable", [](const fs::path& d) { LinkToDevZero(d / GroundFile); }},
    {"DevZeroSprite", [](const fs::path& d) { LinkToDevZero(d / SpriteFile); }},
    {"DevZeroMask", [](const fs::path& d) { LinkToDevZero(d / MaskFile); }},
    {"SocketMoverTable", [](const fs::path& d) { MakeSocket(d / MoverFile); }},
    {"SocketTile", [](const fs::path& d) { MakeSocket(d / TileFile); }},
    {"FolderMap", [](const fs::path& d) { MakeFolder(d / MapFile); }},
    {"FolderGroundTable", [](const fs::path& d) { MakeFolder(d / GroundFile); }},
    {"FolderSprite", [](const fs::path& d) { MakeFolder(d / SpriteFile); }},
    {"FolderGlyph", [](const fs::path& d) { MakeFolder(d / GlyphFile); }},
    // The mask is made again in memory and cannot be saved over a folder.
    {"FolderMask", [](const fs::path& d) { MakeFolder(d / MaskFile); }},
    {"FileForTheMaskFolder",
     [](const fs::path& d) { Replace(d / "bmp/msk", "a file where the masks go"); }},
    {"FileForTheBmpFolder", [](const fs::path& d) { Replace(d / "bmp", "no pictures"); }},
    // Truncated files of each kind.
    {"TruncatedMap", [](const fs::path& d) { Truncate(d / MapFile, 1001); }},
    {"TruncatedGroundTable", [](const fs::path& d) { Truncate(d / GroundFile, 77); }},
    {"TruncatedMoverTable", [](const fs::path& d) { Truncate(d / MoverFile, 300); }},
    {"TruncatedSpriteHeader", [](const fs::path& d) { Truncate(d / SpriteFile, 30); }},
    {"TruncatedSpritePixels", [](const fs::path& d) { Truncate(d / SpriteFile, 200); }},
    {"TruncatedMask", [](const fs::path& d) { Truncate(d / MaskFile, 60); }},
    {"EmptyFilesEverywhere",
     [](const fs::path& d) {
       for (const char* name : {MapFile, GroundFile, MoverFile, TileFile, SpriteFile, MaskFile,
                                GlyphFile})
         Truncate(d / name, 0);
     }},
    // Lying files: headers that promise what is not there, and one kind under another's name.
    {"HugeBmpSprite",
     [](const fs::path& d) { Replace(d / SpriteFile, LyingBmp(60000, 60000, 24)); }},
    {"NegativeSizedBmpTile",
     [](const fs::path& d) { Replace(d / TileFile, LyingBmp(0x80000000u, 0xFFFFFFFFu, 32)); }},
    {"OddDepthMask", [](const fs::path& d) { Replace(d / MaskFile, LyingBmp(16, 16, 7)); }},
    {"HugeScreenGifSprite",
     [](const fs::path& d) {
       Replace(d / SpriteFile, FileBytes(fs::path(KORVANE_GIF_SEEDS) / "huge_screen.gif"));
     }},
    {"TruncatedGifTile",
     [](const fs::path& d) {
       Replace(d / TileFile, "GIF89a\x10\x00\x10\x00\xf7"s);
     }},
    {"TruncatedJpegGlyph",
     [](const fs::path& d) {
       Replace(d / GlyphFile, "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01"s);
     }},
    {"PngUnderABmpName",
     [](const fs::path& d) {
       Replace(d / SpriteFile, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s);
     }},
    {"MapOfOneEndlessLine",
     [](const fs::path& d) { Replace(d / MapFile, std::string(3 << 20, '7')); }},
    {"MapOfHugeNumbers",
     [](const fs::path& d) {
       std::string line;
       for (int i = 0; i < 60; ++i) line += "99999999999999999999999,-1e308,";
       std::string map;
       for (int i = 0; i < 8000; ++i) map += line + "\r\n";
       Replace(d / MapFile, map);
     }},
    {"TablesOfBinaryNoise",
     [](const fs::path& d) {
       std::string noise;
       for (int i = 0; i < 70000; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
       Replace(d / GroundFile, noise);
       Replace(d / MoverFile, noise);
     }},
    {"TablesOfCommasAndRecordNumbersOutOfRange",
     [](const fs::path& d) {
       std::string commas = "h\r\n";
       for (int i = 0; i < 2000; ++i) commas += std::string(200, ',') + "\r\n";
       Replace(d / GroundFile, commas);
       std::string far = "h\r\n";
       for (int i = 0; i < 500; ++i) far += "32767,-32768,32767,-32768,15,32767,-32768\r\n";
       Replace(d / MoverFile, far);
     }},
};

const Case PromptCases[] = {
    {"LineOf5000Characters", nullptr, "16" + std::string(4998, 'x') + "\n"},
    {"LineOf10000CharactersWithoutLineFeed", nullptr, std::string(10000, '9')},
    {"ControlBytes", nullptr, "\x01\x02\x1b[2J\x7f\b\x00\x00" "16\r\n"s},
    {"InvalidUtf8", nullptr, "\xff\xfe\xc3(\xe2\x82\n\xed\xa0\x80" "16\n"},
    {"CommasThenAnArea", nullptr, "1,2\n,,,,\n16\n"},
    {"OutOfRangeAndOverflowingNumbers", nullptr,
     "-5\n0\n17\n99999999999999999999\n&HFFFFFFFF\n&O77777777777777\n-2147483648\n16.9\n"},
    {"OnlyLineFeeds", nullptr, std::string(3000, '\n')},
    {"NothingAtAll", nullptr, ""},
};

// gtest names a case by its name, not by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class HostileDemo : public ::testing::TestWithParam<Case> {
 protected:
  // The demo folder of the ctest fixture, with its masks made.
  static fs::path Demo() { return KORVANE_HOSTILE_DEMO; }
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Demo() / MaskFile)) << "no demo folder: run through ctest";
  }

  // A copy of the demo that this test may spoil.
  fs::path Copy() {
    const fs::path copy = scratch_.Path() / "data";
    fs::copy(Demo(), copy, fs::copy_options::recursive);
    return copy;
  }

  test_support::ScratchFolder scratch_{"hostile"};
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

TEST_P(HostileDemo, EndsWithStatusZero) {
  const Case& c = GetParam();
  const fs::path data = Copy();
  if (c.spoil) c.spoil(data);
  const ViewerRun run = RunViewer(scratch_.Path(), data, c.input);
  EXPECT_EQ(run.status, 0) << run.errors;
  // It got as far as its summary: start-up, the prompt and any playback all ended.
  EXPECT_NE(run.errors.find("frames presented"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Data, HostileDemo, ::testing::ValuesIn(DataCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Prompt, HostileDemo, ::testing::ValuesIn(PromptCases), CaseName);

using HostileOutput = HostileDemo;

TEST_F(HostileOutput, ACaptureFolderThatRefusesAFrameStopsOnceAndEndsWithStatusOne) {
  const fs::path frames = scratch_.Path() / "frames";
  // The first frame's temporary name is taken by a folder, whoever runs the test.
  fs::create_directories(frames / "frame-000000.png.part");
  const ViewerRun run = RunViewer(scratch_.Path(), Demo(), "16\n", {"--capture", frames.string()});
  EXPECT_EQ(run.status, 1) << run.errors;
  std::size_t lines = 0;
  for (std::size_t at = run.errors.find("capture stopped"); at != std::string::npos;
       at = run.errors.find("capture stopped", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << run.errors;
  EXPECT_NE(run.errors.find("frame-000000.png: Is a directory"), std::string::npos) << run.errors;
  // It played on to the end of the area.
  EXPECT_NE(run.errors.find("2360 frames presented"), std::string::npos) << run.errors;
}

TEST_F(HostileOutput, AReaderThatGoesAwayEndsTheViewerQuietly) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  close(pipeFds[0]);  // nobody will ever read
  const ViewerRun run = RunViewer(scratch_.Path(), Demo(), "16\n16\n", {}, pipeFds[1]);
  close(pipeFds[1]);
  EXPECT_EQ(run.status, 0) << run.errors;
}

TEST_F(HostileOutput, APauseNoPressEndsLastsOnlyUntilTheInputEnds) {
  const ViewerRun run = RunViewer(scratch_.Path(), Demo(), "16\n", {"--escape-at", "100"});
  EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
