// Captured frames written as PNG files by worker threads. The frames go to the workers in the
// order they came; at most a fixed number are queued or being written at once, and a frame
// beyond that waits for a place, so memory stays bounded however slow the disk is. Where no
// thread can be started (a browser without threads) each frame is written as it comes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/bitmap.h"

class PngFrameQueue {
 public:
  // Told of each frame that could not be written, from a worker thread.
  using FailureReport = std::function<void(const std::string& path, const std::string& reason)>;

  // `workers` threads (at least 1), `capacity` frames (at least `workers`; 0 for twice the
  // workers).
  PngFrameQueue(int workers, int capacity, FailureReport onFailure);
  // Writes every frame still queued, then ends the workers.
  ~PngFrameQueue();
  PngFrameQueue(const PngFrameQueue&) = delete;
  PngFrameQueue& operator=(const PngFrameQueue&) = delete;

  // Copies `frame` into a free place, waiting for one, and queues it for `path`.
  void Push(const gfx::Bitmap& frame, std::string path);
  // Returns once every frame pushed so far has been written or has failed.
  void Drain();

  // Enough workers to keep up with playback on this machine.
  static int DefaultWorkers();

 private:
  struct Frame {
    gfx::Bitmap pixels;
    std::string path;
  };

  void Work();

  const std::size_t capacity_;
  const FailureReport onFailure_;
  std::mutex mutex_;
  std::condition_variable queued_;   // a frame to write, or the end
  std::condition_variable written_;  // a place freed
  std::deque<Frame> waiting_;        // in push order
  std::vector<gfx::Bitmap> spare_;   // freed pixel buffers, reused by Push
  std::size_t inUse_ = 0;            // queued or being written
  bool ending_ = false;
  std::vector<std::thread> threads_;
};
