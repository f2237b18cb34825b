// The read-ahead gives each take what a direct read gives, falls back to a direct read for a
// take out of its order, holds no more than its limits, and ends its threads with reads in
// flight.
#include "platform/file_read_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  gfx::FileRead result;
  Bytes bytes;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << "result " << static_cast<int>(outcome.result) << ", " << outcome.bytes.size()
             << " bytes";
}

// Whatever the vector held before, as a caller's reused buffer would.
Bytes Leftover() { return {9, 9, 9}; }

Outcome Direct(const std::string& path, std::size_t maxBytes) {
  Bytes bytes = Leftover();
  const gfx::FileRead result = gfx::ReadWholeFile(path.c_str(), maxBytes, bytes);
  return {result, std::move(bytes)};
}

Outcome Taken(gfx::FileReadAhead& ahead, const std::string& path, std::size_t maxBytes) {
  Bytes bytes = Leftover();
  const gfx::FileRead result = ahead.Take(path.c_str(), maxBytes, bytes);
  return {result, std::move(bytes)};
}

class FileReadAheadTest : public ::testing::Test {
 protected:
  // A file of `size` bytes that tells its name and version apart from the others.
  static std::string Content(const std::string& name, std::size_t size, char version) {
    std::string bytes(size, version);
    for (std::size_t i = 0; i < name.size() && i < size; ++i) bytes[i] = name[i];
    return bytes;
  }
  std::string Write(const std::string& name, std::size_t size, char version = 'a') {
    return folder.Write(name, Content(name, size, version)).string();
  }
  std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }

  test_support::ScratchFolder folder{"read-ahead"};
};

}  // namespace

TEST_F(FileReadAheadTest, TakesInListOrderGiveWhatDirectReadsGive) {
  const std::string plain = Write("plain", 300);
  (void)folder.Write("empty", "");
  const std::string big = Write("big", 5000);
  std::filesystem::create_directory(folder.Path() / "folder");
  // Every outcome of a read, and a file listed twice, once with a cap it exceeds.
  const std::vector<gfx::FileToRead> list = {
      {plain, 1000},          {PathOf("empty"), 1000}, {PathOf("absent"), 1000},
      {PathOf("folder"), 1000}, {big, 4999},           {big, 5000},
      {plain, 1000},          {plain, 299},
  };
  for (const int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    gfx::FileReadAhead ahead(list, threads);
    if (threads == 0) EXPECT_EQ(ahead.ThreadCount(), 0);
    for (const gfx::FileToRead& file : list)
      EXPECT_EQ(Taken(ahead, file.path, file.maxBytes), Direct(file.path, file.maxBytes))
          << file.path << " at most " << file.maxBytes;
  }
}

// Each file is changed once the read-ahead has read them all: a take the list foresaw gets the
// bytes read ahead, any other take reads the file as it is now.
TEST_F(FileReadAheadTest, TakesOutOfListOrderReadTheFileAsItIsNow) {
  const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
  std::vector<gfx::FileToRead> list;
  for (const std::string& name : names) list.push_back({Write(name, 64, 'a'), 100});
  gfx::FileReadAhead ahead(list, 2);
  ASSERT_EQ(ahead.WaitUntilIdle().files, 5);
  for (const std::string& name : names) Write(name, 80, 'b');

  struct Case {
    const char* name;
    std::size_t maxBytes;
    bool readAhead;  // the bytes of before the change
  };
  const Case takes[] = {
      {"b", 100, true},    // passes over a
      {"a", 100, false},   // passed over
      {"x", 100, false},   // not listed
      {"d", 50, false},    // listed with another cap
      {"b", 100, false},   // taken already
      {"d", 100, true},    // passes over c
      {"c", 100, false},
      {"e", 100, true},
      {"e", 100, false},   // after the end of the list
  };
  for (const Case& take : takes) {
    const std::string path = PathOf(take.name);
    const Outcome got = Taken(ahead, path, take.maxBytes);
    if (take.readAhead) {
      const std::string before = Content(take.name, 64, 'a');
      EXPECT_EQ(got, (Outcome{gfx::FileRead::Ok, Bytes(before.begin(), before.end())})) << take.name;
    } else {
      EXPECT_EQ(got, Direct(path, take.maxBytes)) << take.name;
    }
  }
}

TEST_F(FileReadAheadTest, NeverHoldsMoreThanItsLimits) {
  struct Case {
    const char* what;
    gfx::ReadAheadLimits limits;
    int threads;
  };
  // With one thread a read reserves half the byte limit: 2,000 bytes, less than the large file,
  // which is then read by the consumer.
  const Case cases[] = {
      {"files", {3, std::size_t{1} << 20}, 2},
      {"bytes", {16, 4000}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchFolder files{"read-ahead-limits"};
    std::vector<gfx::FileToRead> list;
    for (int i = 0; i < 10; ++i) {
      const std::string name = "f" + std::to_string(i);
      const std::size_t size = i == 1 ? 3000 : 1000;
      list.push_back({files.Write(name, std::string(size, static_cast<char>('0' + i))).string(),
                      std::size_t{1} << 20});
    }
    gfx::FileReadAhead ahead(list, c.threads, c.limits);
    ASSERT_EQ(ahead.ThreadCount(), c.threads);
    for (std::size_t taken = 0; taken < list.size(); ++taken) {
      const gfx::FileReadAhead::Held held = ahead.WaitUntilIdle();
      EXPECT_LE(held.files, c.limits.files) << "before take " << taken;
      EXPECT_LE(held.bytes, c.limits.bytes) << "before take " << taken;
      EXPECT_GT(held.files, 0) << "before take " << taken;
      const gfx::FileToRead& file = list[taken];
      EXPECT_EQ(Taken(ahead, file.path, file.maxBytes), Direct(file.path, file.maxBytes)) << taken;
    }
  }
}

TEST_F(FileReadAheadTest, DestroyedWithReadsInFlightEndsItsThreads) {
  std::vector<gfx::FileToRead> list;
  for (int i = 0; i < 200; ++i) list.push_back({Write("f" + std::to_string(i), 2000), 4096});
  // Ended before any take, after one, and halfway, while the threads are at work.
  for (const std::size_t takes : {0u, 1u, 100u}) {
    SCOPED_TRACE(takes);
    for (int round = 0; round < 10; ++round) {
      gfx::FileReadAhead ahead(list, 4);
      ASSERT_EQ(ahead.ThreadCount(), 4);
      for (std::size_t i = 0; i < takes; ++i)
        ASSERT_EQ(Taken(ahead, list[i].path, list[i].maxBytes).bytes.size(), 2000u);
    }
  }
}
