// The worker pool: threads started on first need, a FIFO queue searched by job number, and
// the process-wide pool that is never destroyed.
#include "platform/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace gfx {

namespace {

constexpr int FewestSharedThreads = 2;
constexpr int MostSharedThreads = 4;

}  // namespace

WorkerPool::WorkerPool(int threadCount, ThreadStarter starter)
    : wantedThreads_(std::clamp(threadCount, 1, MaxThreads)), starter_(starter) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    closing_ = true;
    queue_.clear();
  }
  workQueued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::thread WorkerPool::StartStdThread(WorkerPool* pool, int slot) {
  return std::thread(ThreadLoop, pool, slot);
}

void WorkerPool::StartThreads() {
  threads_.reserve(wantedThreads_);
  running_.assign(wantedThreads_, NoJob);
  // A pool that got some of its threads works with those.
  try {
    while (static_cast<int>(threads_.size()) < wantedThreads_)
      threads_.push_back(starter_(this, static_cast<int>(threads_.size())));
  } catch (const std::system_error&) {
  }
}

JobHandle WorkerPool::Submit(JobBody body, void* context) {
  std::unique_lock<std::mutex> guard(mutex_);
  if (closing_) return {};
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the job runs here and has ended when Submit returns.
  const JobNumber inlineNumber = ++lastNumber_;
  guard.unlock();
  body(context);
  return {this, inlineNumber};
#endif
  if (threads_.empty()) StartThreads();
  if (threads_.empty()) return {};
  const JobNumber number = ++lastNumber_;
  queue_.push_back({number, body, context});
  // Waking costs a system call; a thread that is busy looks at the queue before it waits.
  const bool someoneWaits = idleThreads_ > 0 && holds_ == 0;
  guard.unlock();
  if (someoneWaits) workQueued_.notify_one();
  return {this, number};
}

bool WorkerPool::IsRunning(JobNumber number) const {
  return std::find(running_.begin(), running_.end(), number) != running_.end();
}

void WorkerPool::WithdrawOrWait(JobNumber number) {
  if (number == NoJob) return;
  std::unique_lock<std::mutex> guard(mutex_);
  const auto queued = std::lower_bound(
      queue_.begin(), queue_.end(), number,
      [](const QueuedJob& job, JobNumber wanted) { return job.number < wanted; });
  if (queued != queue_.end() && queued->number == number) {
    queue_.erase(queued);
    return;
  }
  jobEnded_.wait(guard, [&] { return !IsRunning(number); });
}

void WorkerPool::HoldWakeups() {
  std::lock_guard<std::mutex> guard(mutex_);
  ++holds_;
}

void WorkerPool::ReleaseWakeups() {
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    wake = --holds_ == 0 && idleThreads_ > 0 && !queue_.empty();
  }
  if (wake) workQueued_.notify_all();
}

int WorkerPool::ThreadCount() {
  std::lock_guard<std::mutex> guard(mutex_);
  return static_cast<int>(threads_.size());
}

void WorkerPool::ThreadLoop(WorkerPool* pool, int slot) {
  std::unique_lock<std::mutex> guard(pool->mutex_);
  for (;;) {
    ++pool->idleThreads_;
    pool->workQueued_.wait(guard, [pool] { return pool->closing_ || !pool->queue_.empty(); });
    --pool->idleThreads_;
    if (pool->closing_) return;
    const QueuedJob job = pool->queue_.front();
    pool->queue_.pop_front();
    pool->running_[slot] = job.number;
    guard.unlock();
    job.body(job.context);
    guard.lock();
    pool->running_[slot] = NoJob;
    pool->jobEnded_.notify_all();
  }
}

int DefaultWorkerThreadCount() {
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hardware, FewestSharedThreads, MostSharedThreads);
}

WorkerPool& SharedWorkerPool() {
  // Deliberately never deleted: destructors of global surfaces may still end jobs at exit.
  static WorkerPool* const pool = new WorkerPool(DefaultWorkerThreadCount());
  return *pool;
}

}  // namespace gfx
