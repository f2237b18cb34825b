// The Windows file services: UTF-8 paths through folders whose names are not ASCII, binary
// content, replacing an existing file, a failed write that leaves the target and no
// temporary, and leftovers of writers no longer running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// A folder of Japanese and accented names: a narrow path in the ANSI code page cannot reach it.
const std::string NonAsciiName = "地図データ-é";

// A path built from char8_t text is taken as UTF-8, whereas one built from a plain std::string on
// Windows is read in the ANSI code page and would garble these names.
fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Each test works in a folder named after itself, so tests do not see each other's files and
// Listing can be compared with an exact set of names.
class WindowsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          FromUtf8("korvane-win32-" + std::string(::testing::UnitTest::GetInstance()
                                                     ->current_test_info()->name()) +
                   "-" + NonAsciiName);
    // A run that was cut short may have left this folder behind; its files would upset the
    // listings.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The replaced file calls are locals of the test bodies. Taking them out here also covers a
    // test that an ASSERT ended early, so they do not reach the next test.
    gfx::InstallFileCalls(nullptr);
    fs::remove_all(dir);
  }
  std::string PathOf(const std::string& name) const { return Utf8Of(dir / FromUtf8(name)); }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(Utf8Of(entry.path().filename()));
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads through the standard library, not through the services under test. A file that cannot be
  // opened gives an empty string.
  std::string Content(const std::string& name) const {
    std::ifstream in(dir / FromUtf8(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

// CR LF and 0x1A would change or end the data in text mode.
const std::vector<std::uint8_t> BinaryBytes = {'a', '\r', '\n', 0x1A, 'b', '\n', 0x00, 0xFF};

// Fails the way a POSIX write does, with -1 and the reason in errno, here a full disk.
long FailingWrite(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}

// The temporary name the writer tries first, which carries this process's id.
std::string attemptedTemporary;
// Keeps the path and then refuses, so the test learns the temporary's name without a file being
// made.
int RecordingCreate(const char* path) {
  attemptedTemporary = path;
  errno = EACCES;
  return -1;
}

}  // namespace

TEST_F(WindowsFilesTest, WritesAndReadsBinaryDataUnderNonAsciiNames) {
  const std::string target = PathOf("マスク.bmp");
  // The parts are written one after the other, so the file holds the 8 bytes twice: 16 in all,
  // well under the read limit of 64.
  const std::span<const std::uint8_t> parts[] = {BinaryBytes, BinaryBytes};
  ASSERT_EQ(gfx::WriteFileAtomically(target.c_str(), parts).step, gfx::AtomicWriteStep::Done);

  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(gfx::ReadWholeFile(target.c_str(), 64, bytes), gfx::FileRead::Ok);
  std::vector<std::uint8_t> twice = BinaryBytes;
  twice.insert(twice.end(), BinaryBytes.begin(), BinaryBytes.end());
  EXPECT_EQ(bytes, twice);
  EXPECT_EQ(Listing(), std::vector<std::string>{"マスク.bmp"});
}

TEST_F(WindowsFilesTest, ReplacesAnExistingFileWhole) {
  const std::string target = PathOf("a.csv");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is replaced. Its content is longer than the new one, so writing over it without
  // truncating would leave a tail.
  std::ofstream(dir / "a.csv", std::ios::binary) << "an older and longer content";
  const std::uint8_t data[] = {'n', 'e', 'w'};
  const std::span<const std::uint8_t> parts[] = {data};
  ASSERT_EQ(gfx::WriteFileAtomically(target.c_str(), parts).step, gfx::AtomicWriteStep::Done);
  EXPECT_EQ(Content("a.csv"), "new");
  EXPECT_EQ(Listing(), std::vector<std::string>{"a.csv"});
}

TEST_F(WindowsFilesTest, FailedWriteKeepsTheTargetAndLeavesNoTemporary) {
  const std::string target = PathOf("kept.bmp");
  std::ofstream(dir / "kept.bmp", std::ios::binary) << "good";
  // Starting from the system's calls and changing only write lets the temporary really be created,
  // so there is something to clean up when the write fails.
  gfx::FileCalls failing = gfx::SystemFileCalls();
  failing.write = FailingWrite;
  gfx::InstallFileCalls(&failing);
  const std::span<const std::uint8_t> parts[] = {BinaryBytes};
  const gfx::AtomicWriteResult result = gfx::WriteFileAtomically(target.c_str(), parts);
  EXPECT_EQ(result.step, gfx::AtomicWriteStep::Write);
  EXPECT_EQ(Content("kept.bmp"), "good");
  EXPECT_EQ(Listing(), std::vector<std::string>{"kept.bmp"});
}

TEST_F(WindowsFilesTest, RefusesFoldersAndMissingFiles) {
  fs::create_directory(dir / "folder");
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(gfx::ReadWholeFile(PathOf("folder").c_str(), 16, bytes), gfx::FileRead::NotRegular);
  EXPECT_EQ(gfx::ReadWholeFile(PathOf("absent").c_str(), 16, bytes), gfx::FileRead::CannotOpen);
  std::ofstream(dir / "big", std::ios::binary) << "abc";
  // The file has 3 bytes and the limit is 2. A refused read must leave the output empty and not
  // hold the part that fits.
  EXPECT_EQ(gfx::ReadWholeFile(PathOf("big").c_str(), 2, bytes), gfx::FileRead::TooLarge);
  EXPECT_TRUE(bytes.empty());
  const std::span<const std::uint8_t> parts[] = {BinaryBytes};
  EXPECT_EQ(gfx::WriteFileAtomically(PathOf("folder").c_str(), parts).step,
            gfx::AtomicWriteStep::Create);
}

TEST_F(WindowsFilesTest, LeftoversOfEndedWritersGoAndOursStay) {
  gfx::FileCalls recording = gfx::SystemFileCalls();
  recording.createNew = RecordingCreate;
  gfx::InstallFileCalls(&recording);
  const std::span<const std::uint8_t> parts[] = {BinaryBytes};
  // This write is meant to fail; it is made only for the name that RecordingCreate keeps.
  gfx::WriteFileAtomically(PathOf("m.bmp").c_str(), parts);
  gfx::InstallFileCalls(nullptr);
  const std::string ours = Utf8Of(FromUtf8(attemptedTemporary).filename());
  // rfind with position 0 can match only at the start, so this checks the prefix.
  ASSERT_EQ(ours.rfind("m.bmp.korvane-tmp-", 0), 0u) << ours;
  // No process has an id this high; this one is running.
  const std::string dead = gfx::TemporaryNameFor("m.bmp", 0x7FFFFFF0, 3);
  for (const std::string& name : {dead, ours, std::string("m.bmp")})
    std::ofstream(dir / FromUtf8(name), std::ios::binary) << "x";
  // Of the three files only the one with the dead id may go: a running writer may still need its
  // temporary, and m.bmp is no temporary at all.
  EXPECT_EQ(gfx::RemoveLeftoverTemporaries(Utf8Of(dir).c_str()), 1);
  std::vector<std::string> expected = {"m.bmp", ours};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(), expected);
}
