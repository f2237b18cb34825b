// The pixel cache of a PixelSurface: a job on the worker pool copies a private copy of the
// image row by row into the cache, pausing after each row, then marks the cache ready.
#include <chrono>
#include <new>
#include <string_view>

#include "platform/gfx/blit.h"
#include "platform/message_box.h"
#include "surface/surface.h"

namespace {

constexpr std::string_view ErrorCaption = "エラー";
constexpr std::string_view CannotAttachImage =
    "ピクセル情報の取得に失敗。与えられたHBITMAPが新規DCに結合できない。";

// A copy of `image` at the surface's size; black where `image` is missing or smaller.
std::unique_ptr<gfx::Bitmap> WorkerCopy(const gfx::Bitmap* image, int width, int height) {
  std::unique_ptr<gfx::Bitmap> copy;
  try {
    copy = std::make_unique<gfx::Bitmap>(width, height);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (image != nullptr) gfx::Blit(*copy, 0, 0, *image, gfx::RopSrcCopy);
  return copy;
}

void RunPixelWorker(void* surface) {
  PixelSurface::PixelWorker(static_cast<PixelSurface*>(surface));
}

}  // namespace

// With a waited-for stop flag a worker always ends, so the "could not stop the previous worker"
// message of a forced stop has no case here.
void PixelSurface::StopWorker() {
  if (!worker_.Valid()) return;
  {
    std::lock_guard<std::mutex> guard(stopLock_);
    stopRequested_ = true;
  }
  stopSignal_.notify_all();
  // A job still queued is withdrawn and never runs; a running one ends at its next row.
  worker_.pool->WithdrawOrWait(worker_.number);
  worker_ = gfx::JobHandle();
  workerRunning_.store(false);
  workerBitmap_.reset();
}

void PixelSurface::StartPixelWorker(const gfx::Bitmap* image) {
  StopWorker();
  // The old cache belongs to the old image, whoever calls us.
  DropCache();
  if (rowDelay_.load() < 0) return;

  const int width = Width();
  const int height = Height();
  if (image == nullptr) gfx::ShowErrorBox(ErrorCaption, CannotAttachImage);
  workerBitmap_ = WorkerCopy(image, width, height);
  // Without a copy there is nothing to read: the cache stays not ready.
  if (!workerBitmap_) return;

  {
    std::lock_guard<std::mutex> guard(stopLock_);
    stopRequested_ = false;
  }
  workerRunning_.store(true);
  gfx::WorkerPool& pool = pool_ != nullptr ? *pool_ : gfx::SharedWorkerPool();
  worker_ = pool.Submit(RunPixelWorker, this);
  // No pool thread could be started: as when a thread cannot be created, no worker and a
  // cache that never becomes ready.
  if (!worker_.Valid()) {
    workerRunning_.store(false);
    workerBitmap_.reset();
    return;
  }
}

void PixelSurface::DropCache() {
  SetReady(0);
  pixels_.reset();
  cacheWidth_ = 0;
  cacheHeight_ = 0;
}

bool PixelSurface::PauseAfterRow() {
  // The delay is read anew after each row; a negative one at this point counts as 0.
  const std::int32_t delay = rowDelay_.load();
  std::unique_lock<std::mutex> guard(stopLock_);
  if (stopRequested_) return false;
  // No delay, no pause: giving the processor away after each row only made loading wait on
  // the scheduler.
  if (delay <= 0) return true;
  return !stopSignal_.wait_for(guard, std::chrono::milliseconds(delay),
                               [this] { return stopRequested_; });
}

void PixelSurface::PixelWorker(PixelSurface* surface) {
  // The copy is the worker's alone from here; it goes when the worker ends, stopped or not.
  const std::unique_ptr<gfx::Bitmap> image = std::move(surface->workerBitmap_);
  const int width = image->Width();
  const int height = image->Height();
  std::unique_ptr<gfx::Colorref[]> cache(
      new (std::nothrow) gfx::Colorref[static_cast<std::size_t>(width) * height]());
  if (!cache) {
    surface->workerRunning_.store(false);
    return;
  }
  for (int y = 0; y < height; ++y) {
    const gfx::Colorref* row = image->Row(y);
    gfx::Colorref* out = cache.get() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = row[x] & gfx::ColorMask;
    if (!surface->PauseAfterRow()) {
      surface->workerRunning_.store(false);
      return;
    }
  }
  surface->pixels_ = std::move(cache);
  surface->cacheWidth_ = width;
  surface->cacheHeight_ = height;
  // No longer running before ready: whoever sees the cache ready may set a new delay.
  surface->workerRunning_.store(false);
  surface->SetReady(1);
}

int PixelSurface::SetRowDelay(std::int32_t milliseconds) {
  if (workerRunning_.load()) return 0;
  rowDelay_.store(milliseconds);
  return 1;
}

int PixelSurface::IsPixelCacheReady() {
  std::lock_guard<std::mutex> guard(lock_);
  return ready_;
}

void PixelSurface::WaitForPixelCache() {
  // A job that has not started yet is taken back and run here: the caller would only wait for
  // a pool thread to wake and do the same work, behind every job queued before it.
  if (worker_.Valid()) {
    worker_.pool->WithdrawOrWait(worker_.number);
    // Still here: the job was withdrawn before it took the copy.
    if (workerBitmap_) PixelWorker(this);
  }
  std::unique_lock<std::mutex> guard(lock_);
  readyChanged_.wait(guard, [this] { return ready_ == 1; });
}

void PixelSurface::SetReady(std::int32_t flag) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    ready_ = flag;
  }
  readyChanged_.notify_all();
}

gfx::Colorref PixelSurface::PixelAt(int x, int y) {
  if (IsPixelCacheReady() != 1) return 0;
  if (y < 0 || y >= Height() || y >= cacheHeight_) return 0;
  if (x < 0 || x >= Width() || x >= cacheWidth_) return 0;
  return pixels_[static_cast<std::size_t>(y) * cacheWidth_ + x];
}
