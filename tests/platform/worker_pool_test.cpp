// The worker pool: order of jobs, jobs side by side, withdrawing a queued job, waiting for a
// running one, held wake-ups, and pools whose threads cannot (all) be started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/worker_pool.h"

namespace {

constexpr auto GateTimeout = std::chrono::seconds(10);

// A job's context: it records its arrival, then waits until the gate opens (or times out,
// so that a fault fails the test rather than hanging it).
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int arrived = 0;
  int timedOut = 0;
  int openWhenArrived = 0;  // opens by itself once this many have arrived; 0 = never

  void Open() {
    {
      std::lock_guard<std::mutex> guard(mutex);
      open = true;
    }
    changed.notify_all();
  }
  bool WaitForArrivals(int count) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, GateTimeout, [&] { return arrived >= count; });
  }
  static void Pass(void* context) {
    Gate& gate = *static_cast<Gate*>(context);
    std::unique_lock<std::mutex> guard(gate.mutex);
    ++gate.arrived;
    if (gate.openWhenArrived > 0 && gate.arrived >= gate.openWhenArrived) gate.open = true;
    gate.changed.notify_all();
    if (!gate.changed.wait_for(guard, GateTimeout, [&] { return gate.open; })) ++gate.timedOut;
  }
};

// Jobs that note their number in the order they ran. (Withdrawing stops a job, so tests
// wait for jobs here rather than through the pool.)
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> order;

  bool WaitForCount(std::size_t count) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, GateTimeout, [&] { return order.size() >= count; });
  }
  std::vector<int> Order() {
    std::lock_guard<std::mutex> guard(mutex);
    return order;
  }
};

struct RecordedJob {
  Recorder* recorder;
  int id;
  static void Run(void* context) {
    auto& job = *static_cast<RecordedJob*>(context);
    {
      std::lock_guard<std::mutex> guard(job.recorder->mutex);
      job.recorder->order.push_back(job.id);
    }
    job.recorder->changed.notify_all();
  }
};

std::thread NoThread(gfx::WorkerPool*, int) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

std::atomic<int> threadsAllowed{0};
std::thread SomeThreads(gfx::WorkerPool* pool, int slot) {
  if (threadsAllowed.fetch_sub(1) <= 0) return NoThread(pool, slot);
  return gfx::WorkerPool::StartStdThread(pool, slot);
}

}  // namespace

TEST(WorkerPool, OneThreadRunsJobsInTheOrderTheyCame) {
  Recorder recorder;
  std::vector<RecordedJob> jobs;
  for (int id = 0; id < 50; ++id) jobs.push_back({&recorder, id});
  gfx::WorkerPool pool(1);
  std::vector<gfx::JobHandle> handles;
  for (RecordedJob& job : jobs) handles.push_back(pool.Submit(RecordedJob::Run, &job));
  for (const gfx::JobHandle& handle : handles) {
    ASSERT_TRUE(handle.Valid());
    EXPECT_EQ(handle.pool, &pool);
  }
  ASSERT_TRUE(recorder.WaitForCount(jobs.size()));
  // Jobs that have ended, and no job, are let go at once.
  for (const gfx::JobHandle& handle : handles) pool.WithdrawOrWait(handle.number);
  pool.WithdrawOrWait(gfx::NoJob);
  EXPECT_EQ(pool.ThreadCount(), 1);
  const std::vector<int> order = recorder.Order();
  ASSERT_EQ(order.size(), jobs.size());
  for (int id = 0; id < 50; ++id) EXPECT_EQ(order[id], id);
}

TEST(WorkerPool, JobsRunSideBySideUpToTheThreadCount) {
  constexpr int Threads = 3;
  gfx::WorkerPool pool(Threads);
  Gate gate;
  gate.openWhenArrived = Threads;  // only opens if all jobs run at the same time
  std::vector<gfx::JobHandle> handles;
  for (int i = 0; i < Threads; ++i) handles.push_back(pool.Submit(Gate::Pass, &gate));
  ASSERT_TRUE(gate.WaitForArrivals(Threads));
  for (const gfx::JobHandle& handle : handles) pool.WithdrawOrWait(handle.number);
  EXPECT_EQ(gate.timedOut, 0);
}

TEST(WorkerPool, QueuedJobIsWithdrawnWithoutWaitingAndNeverRuns) {
  gfx::WorkerPool pool(1);
  Gate busy;
  Recorder recorder;
  RecordedJob first{&recorder, 1}, withdrawn{&recorder, 2}, last{&recorder, 3};
  const gfx::JobHandle running = pool.Submit(Gate::Pass, &busy);
  ASSERT_TRUE(busy.WaitForArrivals(1));
  pool.Submit(RecordedJob::Run, &first);
  const gfx::JobHandle queued = pool.Submit(RecordedJob::Run, &withdrawn);
  const gfx::JobHandle after = pool.Submit(RecordedJob::Run, &last);
  // The only thread is held at the gate: waiting here for a thread would time the gate out.
  pool.WithdrawOrWait(queued.number);
  busy.Open();
  pool.WithdrawOrWait(running.number);
  EXPECT_EQ(busy.timedOut, 0);
  ASSERT_TRUE(recorder.WaitForCount(2));
  pool.WithdrawOrWait(after.number);
  EXPECT_EQ(recorder.Order(), (std::vector<int>{1, 3}));
}

TEST(WorkerPool, HeldWakeupsLeaveJobsQueuedUntilTheLastRelease) {
  gfx::WorkerPool pool(1);
  Recorder recorder;
  RecordedJob warmUp{&recorder, 0}, withdrawn{&recorder, 1}, held{&recorder, 2};
  // Once this job has run and ended, the only thread is waiting for work.
  const gfx::JobHandle started = pool.Submit(RecordedJob::Run, &warmUp);
  ASSERT_TRUE(recorder.WaitForCount(1));
  pool.WithdrawOrWait(started.number);
  std::optional<gfx::WakeupHold> outer(pool);
  std::optional<gfx::WakeupHold> inner(pool);
  const gfx::JobHandle first = pool.Submit(RecordedJob::Run, &withdrawn);
  const gfx::JobHandle second = pool.Submit(RecordedJob::Run, &held);
  inner.reset();
  // Woken, the idle thread would have run both jobs by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(recorder.Order(), (std::vector<int>{0}));
  pool.WithdrawOrWait(first.number);
  outer.reset();
  ASSERT_TRUE(recorder.WaitForCount(2));
  pool.WithdrawOrWait(second.number);
  EXPECT_EQ(recorder.Order(), (std::vector<int>{0, 2}));
}

TEST(WorkerPool, EndingARunningJobWaitsUntilItsBodyHasReturned) {
  struct Slow {
    std::atomic<bool> started{false};
    int finished = 0;  // plain: WithdrawOrWait must order it before the test reads it
    static void Run(void* context) {
      auto& slow = *static_cast<Slow*>(context);
      slow.started.store(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      slow.finished = 1;
    }
  };
  gfx::WorkerPool pool(2);
  for (int round = 0; round < 3; ++round) {
    Slow slow;
    const gfx::JobHandle handle = pool.Submit(Slow::Run, &slow);
    while (!slow.started.load()) std::this_thread::yield();
    pool.WithdrawOrWait(handle.number);
    EXPECT_EQ(slow.finished, 1) << round;
  }
}

TEST(WorkerPool, PoolWithoutThreadsTakesNoJobsAndTriesAgainLater) {
  gfx::WorkerPool none(2, NoThread);
  Recorder recorder;
  RecordedJob job{&recorder, 1};
  const gfx::JobHandle handle = none.Submit(RecordedJob::Run, &job);
  EXPECT_FALSE(handle.Valid());
  EXPECT_EQ(handle.pool, nullptr);
  EXPECT_EQ(none.ThreadCount(), 0);

  // One thread of the two can be made: the pool works with it.
  threadsAllowed.store(0);
  gfx::WorkerPool some(2, SomeThreads);
  EXPECT_FALSE(some.Submit(RecordedJob::Run, &job).Valid());
  threadsAllowed.store(1);
  const gfx::JobHandle later = some.Submit(RecordedJob::Run, &job);
  ASSERT_TRUE(later.Valid());
  ASSERT_TRUE(recorder.WaitForCount(1));
  some.WithdrawOrWait(later.number);
  EXPECT_EQ(some.ThreadCount(), 1);
  EXPECT_EQ(recorder.Order(), (std::vector<int>{1}));
}

TEST(WorkerPool, SharedPoolHasTwoToFourThreadsOnceUsed) {
  Recorder recorder;
  RecordedJob job{&recorder, 1};
  gfx::WorkerPool& shared = gfx::SharedWorkerPool();
  EXPECT_EQ(&shared, &gfx::SharedWorkerPool());
  const gfx::JobHandle handle = shared.Submit(RecordedJob::Run, &job);
  ASSERT_TRUE(handle.Valid());
  ASSERT_TRUE(recorder.WaitForCount(1));
  shared.WithdrawOrWait(handle.number);
  EXPECT_GE(shared.ThreadCount(), 2);
  EXPECT_LE(shared.ThreadCount(), 4);
}
