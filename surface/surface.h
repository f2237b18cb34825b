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
#include "platform/window_canvas.h"
#include "platform/worker_pool.h"
#include "surface/image_file.h"

constexpr std::uint32_t SRCCOPY = 0xCC0020;
constexpr std::uint32_t SRCAND = 0x8800C6;
constexpr std::uint32_t SRCPAINT = 0xEE0086;

// The window that BindToWindow binds to; the console window installs itself at start.
void SetSurfaceWindow(gfx::WindowCanvas* window);
gfx::WindowCanvas* SurfaceWindow();

// A drawing target handed to the drawing operations: a bitmap, which may be one of the
// window's images. nullptr stands for the window itself.
using DrawContext = gfx::Bitmap*;

class Surface {
 public:
  Surface() = default;
  ~Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int BindToWindow();
  gfx::Bitmap* Bitmap() const { return bitmap.get(); }
  int Width() const { return bitmap ? bitmap->Width() : 0; }
  int Height() const { return bitmap ? bitmap->Height() : 0; }
  void DeleteImage() { bitmap.reset(); }
  void SetImage(std::unique_ptr<gfx::Bitmap> image);

  int CreateFromWindowRegion(int x, int y, int width, int height);
  int CreateFromSurface(int x, int y, int width, int height, const Surface& source);
  int CreateFromRegion(int x, int y, int width, int height, const gfx::Bitmap* sourceContext);
  int LoadBitmapFile(const char* path);
  int SaveBitmapFile(const char* path);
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

  // The general allocator serves as the per-surface pool; the field keeps the record's shape.
  void* heap = nullptr;
  std::unique_ptr<gfx::Bitmap> bitmap;
  gfx::WindowCanvas* window = nullptr;
  gfx::Bitmap* backBuffer = nullptr;
  std::int32_t useBackBuffer = 0;
};

// A Surface that loads image files through its ImageFile and caches its pixels. The cache is
// filled by at most one worker, a job on a shared pool of threads, which reads its own copy of
// the image (workerBitmap). The worker is stopped by a flag it tests after each row; the
// stopper then withdraws the job if it is still queued, or waits until it has ended.
class PixelSurface : public Surface {
 public:
  PixelSurface() = default;
  ~PixelSurface();

  int Load(const char* path);
  void Adopt(std::unique_ptr<gfx::Bitmap> image);
  void ReleaseImage();

  void StartPixelWorker(const gfx::Bitmap* image);
  static void PixelWorker(PixelSurface* surface);
  int SetRowDelay(std::int32_t milliseconds);
  int IsPixelCacheReady();
  void SetReady(std::int32_t flag);
  gfx::Colorref PixelAt(int x, int y);
  // The pool that later starts submit to, for tests; nullptr restores the shared pool.
  // Returns the pool used before.
  static gfx::WorkerPool* UseWorkerPool(gfx::WorkerPool* pool);

  ImageFile imageFile;
  // Written by the worker before it sets ready; read by others only after reading ready 1.
  std::unique_ptr<gfx::Colorref[]> pixels;
  std::int32_t ready = 0;  // guarded by lock
  std::mutex lock;
  // The worker's job on its pool, in place of a thread handle; none while no worker was started.
  gfx::JobHandle worker;
  // The job's number, in place of a thread id; NoJob with no worker.
  gfx::JobNumber workerId = gfx::NoJob;
  std::unique_ptr<gfx::Bitmap> workerBitmap;
  std::atomic<std::int32_t> rowDelay{0};

 private:
  void StopWorker();
  // Not ready, no cache; only while no worker runs.
  void DropCache();
  // Sleeps for the row delay, or less when a stop is asked for; false once stopped.
  bool PauseAfterRow();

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
