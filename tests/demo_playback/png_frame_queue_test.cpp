// The PNG frame queue: every frame written with its own pixels, handed out in push order, and
// no more frames held than its capacity.
#include "core/png_frame_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/demo_playback/frame_files.h"

namespace fs = std::filesystem;

namespace {

class PngFrameQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("korvane-frame-queue-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(int i) const { return (folder_ / ("frame-" + std::to_string(i) + ".png")).string(); }
  fs::path folder_;
};

TEST_F(PngFrameQueueTest, EveryFrameIsWrittenWithTheFramesOwnPixels) {
  constexpr int Frames = 40;
  {
    PngFrameQueue queue(4, 5, nullptr);
    gfx::Bitmap frame(9, 4);  // one buffer, changed after each push
    for (int i = 0; i < Frames; ++i) {
      frame.Fill(gfx::Rgb(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(3 * i), 200));
      frame.SetPixel(i % 9, i % 4, 0xFFFFFF);
      queue.Push(frame, Path(i));
    }
    queue.Drain();
    for (int i = 0; i < Frames; ++i) ASSERT_TRUE(fs::exists(Path(i))) << i;
  }
  for (int i = 0; i < Frames; ++i) {
    const RgbImage image = ReadPng(Path(i));
    ASSERT_EQ(image.width, 9);
    const std::uint32_t fill = (std::uint32_t{static_cast<std::uint8_t>(i)} << 16) | ((3u * i & 0xFF) << 8) | 200;
    EXPECT_EQ(image.At((i + 1) % 9, (i + 1) % 4), fill) << i;
    EXPECT_EQ(image.At(i % 9, i % 4), 0xFFFFFFu) << i;
  }
}

TEST_F(PngFrameQueueTest, OneWorkerReportsFailuresInPushOrder) {
  std::vector<std::string> failed;  // only the one worker appends
  {
    PngFrameQueue queue(1, 2, [&](const std::string& path, const std::string& reason) {
      EXPECT_FALSE(reason.empty());
      failed.push_back(path);
    });
    for (int i = 0; i < 6; ++i) queue.Push(gfx::Bitmap(2, 2), (folder_ / "missing" / std::to_string(i)).string());
  }  // the destructor writes what is queued
  ASSERT_EQ(failed.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(failed[i], (folder_ / "missing" / std::to_string(i)).string());
}

// A worker opening a named pipe for writing stalls until a reader opens it: with every place
// taken by stalled frames, the next push waits.
TEST_F(PngFrameQueueTest, APushBeyondTheCapacityWaitsForAPlace) {
  constexpr int Capacity = 3;
  for (int i = 0; i < Capacity; ++i) ASSERT_EQ(::mkfifo((Path(i) + ".part").c_str(), 0600), 0);
  PngFrameQueue queue(Capacity, Capacity, nullptr);
  for (int i = 0; i < Capacity; ++i) queue.Push(gfx::Bitmap(2, 2), Path(i));
  std::atomic<bool> pushed{false};
  std::thread pusher([&] {
    queue.Push(gfx::Bitmap(2, 2), Path(Capacity));
    pushed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(pushed.load());
  // Drain the pipes: each stalled write ends (its rename replaces the pipe) and frees a place.
  std::vector<std::thread> readers;
  for (int i = 0; i < Capacity; ++i)
    readers.emplace_back([path = Path(i) + ".part"] {
      const int fd = ::open(path.c_str(), O_RDONLY);
      char buffer[4096];
      while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
      }
      if (fd >= 0) ::close(fd);
    });
  pusher.join();
  for (std::thread& reader : readers) reader.join();
  queue.Drain();
  EXPECT_TRUE(pushed.load());
  EXPECT_TRUE(fs::exists(Path(Capacity)));
}

}  // namespace
