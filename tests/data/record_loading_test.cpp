// Record files are read through one non-blocking open: a FIFO, a device link or a folder under
// a record file's name is unreadable at once, named on standard error, and nothing is read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "data/record_loading.h"
#include "tests/data/data_test_files.h"

namespace {

int readsRun = 0;
void CountRead(RecordFieldReader&, TextOutput&) { ++readsRun; }

}  // namespace

TEST(RecordLoading, SpecialFilesAreUnreadableWithoutWaiting) {
  ScratchFolder folder;
  const std::filesystem::path fifo = folder.Path() / "ground_chr_data.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.csv");
  std::filesystem::create_directory(folder.Path() / "folder.csv");
  RecordingTextOutput progress;
  readsRun = 0;
  for (const std::filesystem::path& path : {fifo, folder.Path() / "zero.csv", folder.Path() / "folder.csv"}) {
    ::testing::internal::CaptureStderr();
    LoadRecordFile(path, progress, CountRead);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "korvane-map: cannot read " + path.string() + "\n");
  }
  EXPECT_EQ(readsRun, 0);
  LoadRecordFile(folder.Write("plain.csv", "1,2\r\n"), progress, CountRead);
  EXPECT_EQ(readsRun, 1);
}
