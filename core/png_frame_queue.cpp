// The PNG frame queue: one lock, a FIFO of frames and a pool of reused pixel buffers.
#include "core/png_frame_queue.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/png_writer.h"

namespace {

constexpr int MostWorkers = 16;

}  // namespace

PngFrameQueue::PngFrameQueue(int workers, int capacity, FailureReport onFailure)
    : capacity_(static_cast<std::size_t>(
          std::max(capacity > 0 ? capacity : 2 * std::max(workers, 1), std::max(workers, 1)))),
      onFailure_(std::move(onFailure)) {
  const int count = std::clamp(workers, 1, MostWorkers);
  threads_.reserve(static_cast<std::size_t>(count));
  // A queue that got some of its threads works with those; with none, Push writes itself.
  try {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  }
}

PngFrameQueue::~PngFrameQueue() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ending_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int PngFrameQueue::DefaultWorkers() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MostWorkers);
}

void PngFrameQueue::Push(const gfx::Bitmap& frame, std::string path) {
  if (threads_.empty()) {
    const std::string reason = gfx::WritePng(frame, path);
    if (!reason.empty() && onFailure_) onFailure_(path, reason);
    return;
  }
  std::unique_lock<std::mutex> guard(mutex_);
  written_.wait(guard, [this] { return inUse_ < capacity_; });
  ++inUse_;
  gfx::Bitmap pixels;
  if (!spare_.empty()) {
    pixels = std::move(spare_.back());
    spare_.pop_back();
  }
  // The copy is made outside the lock; a buffer of the same size is reused as it is.
  guard.unlock();
  pixels = frame;
  guard.lock();
  waiting_.push_back({std::move(pixels), std::move(path)});
  guard.unlock();
  queued_.notify_one();
}

void PngFrameQueue::Drain() {
  std::unique_lock<std::mutex> guard(mutex_);
  written_.wait(guard, [this] { return inUse_ == 0; });
}

void PngFrameQueue::Work() {
  std::unique_lock<std::mutex> guard(mutex_);
  for (;;) {
    queued_.wait(guard, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // ending, with nothing left to write
    Frame frame = std::move(waiting_.front());
    waiting_.pop_front();
    guard.unlock();
    const std::string reason = gfx::WritePng(frame.pixels, frame.path);
    if (!reason.empty() && onFailure_) onFailure_(frame.path, reason);
    guard.lock();
    spare_.push_back(std::move(frame.pixels));
    --inUse_;
    written_.notify_all();
  }
}
