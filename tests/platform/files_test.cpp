// Reading refuses everything but regular files without waiting; the atomic write leaves a
// non-file target unopened and no temporary after a failure; leftovers of dead writers go.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own, named after the process id and the test, so that tests
// run at the same time in separate processes do not see each other's files.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("korvane-files-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    // A failed ASSERT leaves the test body before its own reset, so the replaced calls are undone
    // here as well; otherwise the next test in the process would start with them.
    gfx::InstallFileCalls(nullptr);
    fs::remove_all(dir);
  }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  // Directory iteration has no set order, so the names are sorted before they are compared with
  // literal lists. Temporaries left in the directory show up here too.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

// Fails as a full disk does: -1 with errno set, and nothing written.
long FailingWrite(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}

}  // namespace

TEST_F(FilesTest, OnlyRegularFilesAreRead) {
  std::ofstream(PathOf("plain")) << "abc";
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  // The link leads to a character device that yields bytes without end, so the refusal has to look
  // at what the link points to.
  fs::create_symlink("/dev/zero", PathOf("zero"));
  fs::create_directory(PathOf("folder"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = PathOf("socket");
  // sun_path is a short fixed array and strcpy checks no bound. Strictly less leaves room for the
  // terminating zero; a long temporary directory stops the test here.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is what creates the socket's entry in the directory.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(gfx::ReadWholeFile(PathOf("plain").c_str(), 16, bytes), gfx::FileRead::Ok);
  EXPECT_EQ(bytes.size(), 3u);
  // A FIFO with no writer would block an ordinary open for ever.
  for (const char* name : {"fifo", "zero", "folder", "socket"})
    EXPECT_EQ(gfx::ReadWholeFile(PathOf(name).c_str(), 16, bytes), gfx::FileRead::NotRegular) << name;
  // The vector held the three bytes of "abc" before the refusals, so this shows that a refused
  // read empties it.
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(gfx::ReadWholeFile(PathOf("absent").c_str(), 16, bytes), gfx::FileRead::CannotOpen);
  EXPECT_EQ(gfx::ReadWholeFile(PathOf("plain").c_str(), 2, bytes), gfx::FileRead::TooLarge);
  ::close(sock);
}

TEST_F(FilesTest, AtomicWriteLeavesNonFileTargetsAndFailuresBehindNothing) {
  const std::uint8_t data[] = {1, 2, 3};
  // The same three bytes twice, hence the file size of 6 at the end.
  const std::span<const std::uint8_t> parts[] = {data, data};
  ASSERT_EQ(::mkfifo(PathOf("fifo.bmp").c_str(), 0600), 0);
  fs::create_directory(PathOf("folder.bmp"));
  for (const char* name : {"fifo.bmp", "folder.bmp"})
    EXPECT_EQ(gfx::WriteFileAtomically(PathOf(name).c_str(), parts).step, gfx::AtomicWriteStep::Create)
        << name;
  EXPECT_TRUE(fs::is_fifo(PathOf("fifo.bmp")));
  EXPECT_TRUE(fs::is_directory(PathOf("folder.bmp")));

  // Only write is replaced. The temporary is still created by the real calls, so the listing below
  // shows that it is removed after the failure.
  gfx::FileCalls calls = gfx::SystemFileCalls();
  calls.write = FailingWrite;
  gfx::InstallFileCalls(&calls);
  const gfx::AtomicWriteResult failed = gfx::WriteFileAtomically(PathOf("m.bmp").c_str(), parts);
  EXPECT_EQ(failed.step, gfx::AtomicWriteStep::Write);
  EXPECT_EQ(failed.failedPart, 0u);
  gfx::InstallFileCalls(nullptr);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"fifo.bmp", "folder.bmp"}));

  EXPECT_EQ(gfx::WriteFileAtomically(PathOf("m.bmp").c_str(), parts).step, gfx::AtomicWriteStep::Done);
  EXPECT_EQ(fs::file_size(PathOf("m.bmp")), 6u);
}

TEST_F(FilesTest, LeftoverTemporariesOfEndedWritersAreRemoved) {
  // A child that has ended stands for the writer a kill interrupted.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  // _exit skips the exit handlers and the output buffers copied from the parent, which would
  // otherwise run or be printed twice.
  if (ended == 0) ::_exit(0);
  int status = 0;
  // Until it is waited for, an ended child remains a zombie and its process id still exists.
  ASSERT_EQ(::waitpid(ended, &status, 0), ended);
  const std::string target = PathOf("chr01-1-ms.bmp");
  const std::string dead = gfx::TemporaryNameFor(target, ended, 3);
  const std::string alive = gfx::TemporaryNameFor(target, ::getpid(), 0);
  for (const std::string& name :
       {dead, alive, target, PathOf("chr01-1-ms.bmp.korvane-tmp-x-1"), PathOf("notes.korvane-tmp-")})
    std::ofstream(name) << "x";
  // A directory under an ended writer's temporary name has to stay and not be counted.
  fs::create_directory(gfx::TemporaryNameFor(target, ended, 4));

  // Six entries exist: five files and one directory. Only `dead` goes, which leaves the five
  // counted below.
  EXPECT_EQ(gfx::RemoveLeftoverTemporaries(dir.string().c_str()), 1);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(Listing().size(), 5u);
  EXPECT_EQ(gfx::RemoveLeftoverTemporaries(PathOf("absent").c_str()), 0);
}

namespace {

// What the batch asked of the system, in order; syncs come from several threads.
std::mutex callLogLock;
std::vector<std::string> callLog;
// The sync threads read these flags without the lock, so set them only while no batch is
// committing.
bool failSync = false;
bool failRename = false;

void Log(std::string entry) {
  std::lock_guard<std::mutex> guard(callLogLock);
  callLog.push_back(std::move(entry));
}
// Logs before failing, so refused calls are recorded too. The real call comes from
// SystemFileCalls, since the installed one is this function.
int LoggedSync(int fd) {
  Log("sync");
  return failSync ? -1 : gfx::SystemFileCalls().sync(fd);
}
int LoggedRename(const char* from, const char* to) {
  Log("rename " + fs::path(to).filename().string());
  return failRename ? -1 : gfx::SystemFileCalls().rename(from, to);
}

// Adds logged sync and rename calls to the base fixture, whose TearDown takes them out again while
// calls_ still exists.
class BatchTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // The log and the flags are globals and outlive a test within one process.
    callLog.clear();
    failSync = failRename = false;
    calls_ = gfx::SystemFileCalls();
    calls_.sync = LoggedSync;
    calls_.rename = LoggedRename;
    gfx::InstallFileCalls(&calls_);
    // One target exists beforehand and two do not, so a commit both replaces and creates.
    std::ofstream(PathOf("a.bmp")) << "old";
  }
  std::string Content(const std::string& name) const {
    std::ifstream in(PathOf(name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The bytes live only until this returns, so Stage must be done with them by then. A failed
  // ASSERT here ends this helper, not the calling test.
  void StageAll(gfx::AtomicWriteBatch& batch) {
    const std::uint8_t data[] = {'n', 'e', 'w'};
    const std::span<const std::uint8_t> parts[] = {data};
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
      ASSERT_EQ(batch.Stage(PathOf(name).c_str(), parts).step, gfx::AtomicWriteStep::Done) << name;
  }
  gfx::FileCalls calls_;
};

}  // namespace

TEST_F(BatchTest, StagedFilesAreSyncedTogetherAndOnlyThenRenamedInOrder) {
  gfx::AtomicWriteBatch batch;
  StageAll(batch);
  EXPECT_TRUE(callLog.empty()) << "staging neither syncs nor renames";
  EXPECT_EQ(Content("a.bmp"), "old");
  EXPECT_FALSE(fs::exists(PathOf("b.bmp")));

  const std::vector<gfx::AtomicWriteBatch::Outcome> outcomes = batch.Commit();
  ASSERT_EQ(outcomes.size(), 3u);
  for (const auto& outcome : outcomes) EXPECT_EQ(outcome.step, gfx::AtomicWriteStep::Done);
  EXPECT_EQ(outcomes[2].path, PathOf("c.bmp"));
  // The sync entries are all alike, so the order in which the threads finish does not matter; the
  // renames must follow staging order.
  EXPECT_EQ(callLog, (std::vector<std::string>{"sync", "sync", "sync", "rename a.bmp",
                                               "rename b.bmp", "rename c.bmp"}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) EXPECT_EQ(Content(name), "new") << name;
  // A commit uses up what was staged.
  EXPECT_TRUE(batch.Commit().empty());
}

TEST_F(BatchTest, FailuresAtCommitAndUncommittedBatchesLeaveTheTargetsAndNoTemporaries) {
  struct Case {
    bool sync, rename;
    gfx::AtomicWriteStep step;
  } cases[] = {{true, false, gfx::AtomicWriteStep::Finish},
               {false, true, gfx::AtomicWriteStep::Replace}};
  // With sync failing, each of the three files reports Finish; with rename failing, each reports
  // Replace.
  for (const Case& c : cases) {
    failSync = c.sync;
    failRename = c.rename;
    gfx::AtomicWriteBatch batch;
    StageAll(batch);
    for (const auto& outcome : batch.Commit()) EXPECT_EQ(outcome.step, c.step) << outcome.path;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp"}));
    EXPECT_EQ(Content("a.bmp"), "old");
  }
  failSync = failRename = false;
  {
    // The block ends the batch's life without a Commit; its destructor has to remove the three
    // temporaries.
    gfx::AtomicWriteBatch abandoned;
    StageAll(abandoned);
    EXPECT_EQ(Listing().size(), 4u);  // a.bmp and three temporaries
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp"}));
}
