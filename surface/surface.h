// Off-screen images: Surface owns one bitmap and knows the window it is shown in;
// PixelSurface also loads image files and keeps a pixel cache that a background worker fills.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/blit.h"
#include "platform/window_canvas.h"
#include "platform/worker_pool.h"
#include "surface/image_file.h"

// A drawing target handed to the drawing operations: a bitmap, which may be one of the
// window's images. nullptr stands for the window itself.
using DrawContext = gfx::Bitmap*;

namespace gfx {
class AtomicWriteBatch;
class FileReadAhead;
}

class Surface {
 public:
  Surface() = default;
  ~Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Binds to the given window (nullptr: none); what the surface puts on the window also
  // lands on the window's back buffer from then on.
  int BindToWindow(gfx::WindowCanvas* window);
  gfx::WindowCanvas* Window() const { return window_; }
  bool UsesBackBuffer() const { return useBackBuffer_ != 0; }
  gfx::Bitmap* Bitmap() const { return bitmap_.get(); }
  int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
  int Height() const { return bitmap_ ? bitmap_->Height() : 0; }
  void DeleteImage();
  void SetImage(std::unique_ptr<gfx::Bitmap> image);

  int CreateFromWindowRegion(int x, int y, int width, int height);
  int CreateFromSurface(int x, int y, int width, int height, const Surface& source);
  int CreateFromRegion(int x, int y, int width, int height, const gfx::Bitmap* sourceContext);
  // The bytes come through `ahead` when given, as for DecodeBmpFile.
  int LoadBitmapFile(const char* path, gfx::FileReadAhead* ahead = nullptr);
  int SaveBitmapFile(const char* path);
  // As SaveBitmapFile, with the file staged in `batch` and put in place by its commit.
  int StageBitmapFile(const char* path, gfx::AtomicWriteBatch& batch);
  int WriteBitmapFile(const gfx::Bitmap* image, const char* path, std::int16_t bitCount);

  int DrawTo(int x, int y, int width, int height, std::uint32_t rop, DrawContext targetContext);
  static void ResolveDrawSize(int& width, int& height, int imageWidth, int imageHeight);
  int DrawOntoBitmap(int x, int y, int width, int height, std::uint32_t rop,
                     gfx::Bitmap* targetBitmap);
  int DrawOnto(int x, int y, int width, int height, std::uint32_t rop, Surface& target);
  int PutScaled(int x, int y, int width, int height, std::uint32_t rop);
  int Put(int x, int y, std::uint32_t rop);
  void PutPixel(int x, int y, gfx::Colorref colour);
  void PutPixelOn(int x, int y, gfx::Colorref colour, DrawContext targetContext);

 private:
  std::unique_ptr<gfx::Bitmap> bitmap_;
  gfx::WindowCanvas* window_ = nullptr;
  gfx::Bitmap* backBuffer_ = nullptr;
  std::int32_t useBackBuffer_ = 0;
};

// Commits the staged files, showing each failure's message as SaveBitmapFile does; returns how
// many were put in place.
int CommitBitmapFiles(gfx::AtomicWriteBatch& batch);

// A Surface that loads image files through its ImageFile and caches its pixels. The cache is
// filled by at most one worker, a job on a shared pool of threads, which reads its own copy of
// the image (workerBitmap). The worker is stopped by a flag it tests after each row; the
// stopper then withdraws the job if it is still queued, or waits until it has ended.
class PixelSurface : public Surface {
 public:
  // Workers run on the process's shared pool, or on the given one.
  PixelSurface() = default;
  explicit PixelSurface(gfx::WorkerPool& pool) : pool_(&pool) {}
  ~PixelSurface();

  // The record of the last Open: kind and size of the file's image.
  const ImageFile& File() const { return imageFile_; }

  // The bytes come through `ahead` when given, as for ImageFile::Open.
  int Load(const char* path, gfx::FileReadAhead* ahead = nullptr);
  void Adopt(std::unique_ptr<gfx::Bitmap> image);
  void ReleaseImage();

  void StartPixelWorker(const gfx::Bitmap* image);
  static void PixelWorker(PixelSurface* surface);
  int SetRowDelay(std::int32_t milliseconds);
  int IsPixelCacheReady();
  // Returns once the cache is ready; the worker that fills it wakes the caller.
  void WaitForPixelCache();
  void SetReady(std::int32_t flag);
  gfx::Colorref PixelAt(int x, int y);
  // True from the start of a worker until it is stopped or the image released.
  bool HasWorker() const { return worker_.Valid(); }
  bool HasCache() const { return pixels_ != nullptr; }
  std::int32_t RowDelay() const { return rowDelay_.load(); }

 private:
  void StopWorker();
  // Not ready, no cache; only while no worker runs.
  void DropCache();
  // Sleeps for the row delay, or less when a stop is asked for; false once stopped.
  bool PauseAfterRow();

  gfx::WorkerPool* pool_ = nullptr;  // nullptr: the shared pool
  ImageFile imageFile_;
  // Written by the worker before it sets ready; read by others only after reading ready 1.
  std::unique_ptr<gfx::Colorref[]> pixels_;
  std::int32_t ready_ = 0;  // guarded by lock_
  std::mutex lock_;
  std::condition_variable readyChanged_;  // ready_ became 1
  // The worker's job on its pool, in place of a thread handle; none while no worker was
  // started. Its number stands for a thread id.
  gfx::JobHandle worker_;
  std::unique_ptr<gfx::Bitmap> workerBitmap_;
  std::atomic<std::int32_t> rowDelay_{0};

  // The size the cache was filled at, published with pixels.
  int cacheWidth_ = 0;
  int cacheHeight_ = 0;
  // From the start of a worker until its job has ended or been withdrawn.
  std::atomic<bool> workerRunning_{false};
  // stopRequested_ is guarded by stopLock_, so that a stop wakes a worker in its pause.
  bool stopRequested_ = false;
  std::mutex stopLock_;
  std::condition_variable stopSignal_;
};
