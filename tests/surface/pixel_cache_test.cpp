// The pixel cache worker: the cache's contents and bounds, the row delay, stopping a running
// worker on a second load or on destruction, the attach-failure message, and workers as jobs
// on a pool: queued behind busy threads, many at once, and a pool that cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "surface/surface.h"
#include "tests/support/recording_message_box.h"
#include "tests/surface/surface_test_files.h"

namespace {

// Long enough that a worker of a few rows is surely still running when the test looks.
constexpr std::int32_t SlowRowDelay = 300;
constexpr auto ReadyTimeout = std::chrono::seconds(20);

gfx::Colorref Pattern(int x, int y) { return gfx::Rgb(10 + x, 20 + y, 30 + x * y); }

std::unique_ptr<gfx::Bitmap> PatternBitmap(int width, int height) {
  auto b = std::make_unique<gfx::Bitmap>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b->SetPixel(x, y, Pattern(x, y));
  return b;
}

bool WaitForReady(PixelSurface& s) {
  const auto deadline = std::chrono::steady_clock::now() + ReadyTimeout;
  while (s.IsPixelCacheReady() != 1) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class PixelCacheTest : public surface_test::ScratchDirTest {};

// Surfaces of these tests start their workers on a pool of their own; the surfaces, made in
// the test body, are gone before the pool is.
template <int Threads, gfx::WorkerPool::ThreadStarter Starter = gfx::WorkerPool::StartStdThread>
class OwnPoolTest : public ::testing::Test {
 protected:
  gfx::WorkerPool pool{Threads, Starter};
};

constexpr int SmallPoolThreads = 2;
using PixelCacheSmallPoolTest = OwnPoolTest<SmallPoolThreads>;

// Every thread of a small pool held by a worker that would take minutes.
std::vector<std::unique_ptr<PixelSurface>> HoldEveryThread(gfx::WorkerPool& pool) {
  std::vector<std::unique_ptr<PixelSurface>> busy;
  for (int i = 0; i < SmallPoolThreads; ++i) {
    busy.push_back(std::make_unique<PixelSurface>(pool));
    busy.back()->SetRowDelay(SlowRowDelay * 10);
    busy.back()->Adopt(PatternBitmap(4, 50));
  }
  return busy;
}

std::thread NoThread(gfx::WorkerPool*, int) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
using PixelCacheNoPoolTest = OwnPoolTest<SmallPoolThreads, NoThread>;

}  // namespace

TEST(PixelCache, FilledCacheHoldsEveryPixelAndZeroOutside) {
  PixelSurface s;
  EXPECT_EQ(s.PixelAt(0, 0), 0u);  // nothing adopted
  s.Adopt(PatternBitmap(7, 5));
  ASSERT_TRUE(WaitForReady(s));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(s.PixelAt(x, y), Pattern(x, y)) << x << "," << y;
  const int outside[][2] = {{-1, 0}, {0, -1}, {7, 0}, {0, 5}, {7, 5}, {-1, -1}, {1 << 30, 2}};
  for (const auto& p : outside) EXPECT_EQ(s.PixelAt(p[0], p[1]), 0u) << p[0] << "," << p[1];
}

TEST(PixelCache, WorkerReadsItsOwnCopyOfTheImage) {
  PixelSurface s;
  ASSERT_EQ(s.SetRowDelay(SlowRowDelay), 1);
  s.Adopt(PatternBitmap(3, 2));
  // Drawing on the image while the worker runs does not reach the cache of this adoption.
  s.Bitmap()->Fill(gfx::Rgb(1, 2, 3));
  ASSERT_TRUE(WaitForReady(s));
  EXPECT_EQ(s.PixelAt(2, 1), Pattern(2, 1));
}

TEST(PixelCache, NotReadyWhileFillingAndRowDelayRefusedUntilDone) {
  PixelSurface s;
  ASSERT_EQ(s.SetRowDelay(SlowRowDelay), 1);
  s.Adopt(PatternBitmap(4, 2));
  EXPECT_EQ(s.IsPixelCacheReady(), 0);
  EXPECT_EQ(s.PixelAt(1, 1), 0u);
  EXPECT_EQ(s.SetRowDelay(0), 0);
  EXPECT_EQ(s.RowDelay(), SlowRowDelay);
  ASSERT_TRUE(WaitForReady(s));
  EXPECT_EQ(s.SetRowDelay(0), 1);
  EXPECT_EQ(s.RowDelay(), 0);
}

// The waiter is woken by the worker that fills the cache, however late that is; one that is
// never woken hangs, and the test's time limit fails it.
TEST(PixelCache, WaitingForTheCacheReturnsOnceASlowWorkerHasFilledIt) {
  PixelSurface s;
  ASSERT_EQ(s.SetRowDelay(SlowRowDelay), 1);
  s.Adopt(PatternBitmap(3, 3));
  s.WaitForPixelCache();
  EXPECT_EQ(s.IsPixelCacheReady(), 1);
  EXPECT_EQ(s.PixelAt(2, 2), Pattern(2, 2));
  s.WaitForPixelCache();  // already ready: at once
}

TEST(PixelCache, NegativeDelayStartsNoWorker) {
  PixelSurface s;
  ASSERT_EQ(s.SetRowDelay(-1), 1);
  s.Adopt(PatternBitmap(3, 3));
  EXPECT_FALSE(s.HasWorker());
  EXPECT_EQ(s.IsPixelCacheReady(), 0);
  EXPECT_EQ(s.PixelAt(1, 1), 0u);
  EXPECT_EQ(s.SetRowDelay(5), 1);  // no worker runs, so the value is taken at once
}

TEST(PixelCache, EmptyImageIsReadyAtOnceAndMissingImageIsReported) {
  RecordingMessageBox boxes;
  PixelSurface empty;
  empty.Adopt(std::make_unique<gfx::Bitmap>(0, 0));
  ASSERT_TRUE(WaitForReady(empty));
  EXPECT_EQ(empty.PixelAt(0, 0), 0u);
  EXPECT_TRUE(boxes.Boxes().empty());

  PixelSurface missing;
  missing.Adopt(nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "エラー");
  EXPECT_EQ(boxes.Boxes()[0].text, "ピクセル情報の取得に失敗。与えられたHBITMAPが新規DCに結合できない。");
  // The worker runs all the same, over nothing.
  ASSERT_TRUE(WaitForReady(missing));
  EXPECT_EQ(missing.PixelAt(0, 0), 0u);
}

TEST(PixelCache, ReleaseImageReturnsToAbsent) {
  PixelSurface s;
  s.Adopt(PatternBitmap(2, 2));
  ASSERT_TRUE(WaitForReady(s));
  s.ReleaseImage();
  EXPECT_EQ(s.IsPixelCacheReady(), 0);
  EXPECT_FALSE(s.HasCache());
  EXPECT_EQ(s.Bitmap(), nullptr);
  EXPECT_EQ(s.PixelAt(0, 0), 0u);
}

TEST(PixelCache, ReleasingWhileTheWorkerFinishesNeverLeavesAStaleReadyCache) {
  // Many short fills released at varying moments: the worker may set ready during the stop.
  PixelSurface s;
  for (int round = 0; round < 200; ++round) {
    s.Adopt(PatternBitmap(8, 1 + round % 3));
    if (round % 2) std::this_thread::yield();
    s.ReleaseImage();
    ASSERT_EQ(s.IsPixelCacheReady(), 0) << round;
    ASSERT_EQ(s.PixelAt(0, 0), 0u) << round;
  }
}

TEST_F(PixelCacheTest, SecondLoadStopsTheRunningWorker) {
  const std::string first = Write("first.bmp", surface_test::MakeBmp24(4, 60, Pattern));
  const auto white = [](int, int) { return gfx::Rgb(255, 255, 255); };
  const std::string second = Write("second.bmp", surface_test::MakeBmp24(2, 1, white));
  PixelSurface s;
  ASSERT_EQ(s.SetRowDelay(SlowRowDelay), 1);
  ASSERT_EQ(s.Load(first.c_str()), 1);
  ASSERT_EQ(s.IsPixelCacheReady(), 0);
  // Sixty rows at the slow delay would take 18 s, past the test's time limit: the stop must
  // end the first worker in its pause.
  ASSERT_EQ(s.Load(second.c_str()), 1);
  EXPECT_EQ(s.IsPixelCacheReady(), 0);
  EXPECT_EQ(s.SetRowDelay(0), 0);
  ASSERT_TRUE(WaitForReady(s));
  EXPECT_EQ(s.PixelAt(1, 0), gfx::Rgb(255, 255, 255));
  EXPECT_EQ(s.PixelAt(2, 0), 0u);  // the first image's width is gone
}

TEST(PixelCache, DestroyingASurfaceStopsItsRunningWorker) {
  for (int rows : {1, 50}) {
    auto s = std::make_unique<PixelSurface>();
    ASSERT_EQ(s->SetRowDelay(SlowRowDelay * 10), 1);
    s->Adopt(PatternBitmap(16, rows));
    ASSERT_TRUE(s->HasWorker());
    s.reset();  // must neither hang for the delay nor let the worker touch freed memory
  }
}

TEST_F(PixelCacheSmallPoolTest, JobQueuedBehindBusyThreadsIsStoppedAtOnce) {
  std::vector<std::unique_ptr<PixelSurface>> busy = HoldEveryThread(pool);
  auto queued = std::make_unique<PixelSurface>(pool);
  queued->Adopt(PatternBitmap(3, 3));
  ASSERT_TRUE(queued->HasWorker());
  EXPECT_EQ(queued->IsPixelCacheReady(), 0);
  EXPECT_EQ(queued->SetRowDelay(7), 0);  // a queued worker counts as running
  // Stopping it waits for no pool thread (else the time limit fails the test), and the job
  // never runs: the surface is freed before the threads are.
  queued->ReleaseImage();
  EXPECT_FALSE(queued->HasWorker());
  EXPECT_EQ(queued->SetRowDelay(0), 1);
  queued->Adopt(PatternBitmap(2, 2));
  queued.reset();

  // A later worker still completes once a thread is free.
  PixelSurface later(pool);
  later.Adopt(PatternBitmap(5, 4));
  busy.front().reset();
  ASSERT_TRUE(WaitForReady(later));
  EXPECT_EQ(later.PixelAt(4, 3), Pattern(4, 3));
  EXPECT_EQ(busy.back()->IsPixelCacheReady(), 0);
}

// Waiting for a job that no thread has taken runs it in the waiter; one that waited for a pool
// thread would wait for minutes, and the time limit fails the test.
TEST_F(PixelCacheSmallPoolTest, JobQueuedBehindBusyThreadsIsFilledByItsWaiter) {
  std::vector<std::unique_ptr<PixelSurface>> busy = HoldEveryThread(pool);
  PixelSurface queued(pool);
  queued.Adopt(PatternBitmap(6, 4));
  queued.Bitmap()->Fill(gfx::Rgb(1, 2, 3));  // after the adoption: not in the cache
  queued.WaitForPixelCache();
  EXPECT_EQ(queued.IsPixelCacheReady(), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(queued.PixelAt(x, y), Pattern(x, y)) << x << "," << y;
  EXPECT_EQ(queued.SetRowDelay(0), 1);  // its worker has ended
  // The withdrawn job's number is stale; stopping and starting again still works.
  queued.Adopt(PatternBitmap(2, 2));
  queued.WaitForPixelCache();
  EXPECT_EQ(queued.PixelAt(1, 1), Pattern(1, 1));
  EXPECT_EQ(busy.back()->IsPixelCacheReady(), 0);
}

TEST(PixelCache, ManySurfacesLoadedAtOnceAllBecomeReady) {
  constexpr int Count = 400;
  std::vector<std::unique_ptr<PixelSurface>> surfaces;
  for (int i = 0; i < Count; ++i) {
    surfaces.push_back(std::make_unique<PixelSurface>());
    surfaces.back()->Adopt(PatternBitmap(1 + i % 9, 1 + i % 7));
  }
  // Some stopped and started again while the rest are queued or running.
  for (int i = 0; i < Count; i += 17) surfaces[i]->Adopt(PatternBitmap(8, 8));
  for (int i = 0; i < Count; ++i) {
    PixelSurface& s = *surfaces[i];
    ASSERT_TRUE(WaitForReady(s)) << i;
    const int width = i % 17 == 0 ? 8 : 1 + i % 9;
    const int height = i % 17 == 0 ? 8 : 1 + i % 7;
    ASSERT_EQ(s.PixelAt(width - 1, height - 1), Pattern(width - 1, height - 1)) << i;
    ASSERT_EQ(s.PixelAt(width, 0), 0u) << i;
  }
}

TEST_F(PixelCacheNoPoolTest, NoPoolThreadMeansNoWorkerAndACacheNeverReady) {
  RecordingMessageBox boxes;
  PixelSurface s(pool);
  s.Adopt(PatternBitmap(3, 3));
  EXPECT_FALSE(s.HasWorker());
  EXPECT_EQ(s.IsPixelCacheReady(), 0);
  EXPECT_EQ(s.PixelAt(1, 1), 0u);
  EXPECT_EQ(s.SetRowDelay(4), 1);  // nothing runs
  EXPECT_TRUE(boxes.Boxes().empty());
  s.ReleaseImage();
}
