// A small fixed set of threads that runs queued jobs in the order they came; a job can be
// withdrawn while it waits in the queue, or waited for while it runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace gfx {

// Numbers count up from 1 and are never reused, so an old number never names a newer job.
using JobNumber = std::uint64_t;
constexpr JobNumber NoJob = 0;

class WorkerPool;

// A submitted job: the pool that holds it and its number there. Default-made: no job.
struct JobHandle {
  WorkerPool* pool = nullptr;
  JobNumber number = NoJob;
  bool Valid() const { return number != NoJob; }
};

class WorkerPool {
 public:
  using JobBody = void (*)(void* context);
  // Starts one pool thread running ThreadLoop(pool, slot); throws std::system_error as
  // std::thread does when no thread can be created. Tests stand in their own.
  using ThreadStarter = std::thread (*)(WorkerPool* pool, int slot);

  static constexpr int MaxThreads = 16;

  // The threads are started by the first Submit, and again by a later one if none could be.
  explicit WorkerPool(int threadCount, ThreadStarter starter = StartStdThread);
  // Only for pools that tests make: jobs still queued are dropped, running ones finish.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues body(context); no job when not one pool thread could be started. The body must
  // not throw.
  JobHandle Submit(JobBody body, void* context);
  // Takes the job out of the queue if it has not started, without waiting for a thread;
  // otherwise waits until it has ended. Returns at once for a job that has already ended.
  // Once it returns, the job's body runs no more. Never call it from a job of this pool.
  void WithdrawOrWait(JobNumber number);

  // Threads started so far (0 until the first Submit, or when none could be).
  int ThreadCount();

  // While held, Submit queues jobs without waking a thread; the last release wakes them all,
  // so a burst of small jobs costs a few wake-ups instead of one a job. A thread that is
  // already awake still takes queued jobs. Holds nest.
  void HoldWakeups();
  void ReleaseWakeups();

  static std::thread StartStdThread(WorkerPool* pool, int slot);
  static void ThreadLoop(WorkerPool* pool, int slot);

 private:
  struct QueuedJob {
    JobNumber number;
    JobBody body;
    void* context;
  };

  // Called with mutex_ held.
  void StartThreads();
  bool IsRunning(JobNumber number) const;

  const int wantedThreads_;
  const ThreadStarter starter_;
  std::mutex mutex_;
  std::condition_variable workQueued_;
  std::condition_variable jobEnded_;
  // In ascending number order, as they were submitted.
  std::deque<QueuedJob> queue_;
  std::vector<std::thread> threads_;
  // The job each thread runs, by slot; NoJob while it waits.
  std::vector<JobNumber> running_;
  // Threads waiting for work.
  int idleThreads_ = 0;
  int holds_ = 0;
  JobNumber lastNumber_ = NoJob;
  bool closing_ = false;
};

// Holds a pool's wake-ups for its lifetime.
class WakeupHold {
 public:
  explicit WakeupHold(WorkerPool& pool) : pool_(pool) { pool_.HoldWakeups(); }
  ~WakeupHold() { pool_.ReleaseWakeups(); }
  WakeupHold(const WakeupHold&) = delete;
  WakeupHold& operator=(const WakeupHold&) = delete;

 private:
  WorkerPool& pool_;
};

// min(4, hardware threads), at least 2.
int DefaultWorkerThreadCount();

// The process-wide pool: made on first use and never destroyed, so that surfaces destroyed
// at exit can still end their jobs; its idle threads just wait on a condition variable.
WorkerPool& SharedWorkerPool();

}  // namespace gfx
