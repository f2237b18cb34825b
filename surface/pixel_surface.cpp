// PixelSurface's life: loading an image file through its ImageFile, adopting an image, and
// releasing it together with its pixel cache and worker.
#include <cassert>

#include "surface/surface.h"

PixelSurface::~PixelSurface() {
  // The worker must have ended before the cache and the image it was made for go away.
  StopWorker();
  ReleaseImage();
}

int PixelSurface::Load(const char* path, gfx::FileReadAhead* ahead) {
  const int result = imageFile_.Open(path, ahead);
  // Asked whatever the result; on success it names the image that is taken over below.
  [[maybe_unused]] gfx::Bitmap* const loaded = imageFile_.BitmapHandle();
  if (result != 1) return result;
  std::unique_ptr<gfx::Bitmap> image = imageFile_.TakeBitmap();
  assert(image.get() == loaded);
  Adopt(std::move(image));
  return result;
}

void PixelSurface::Adopt(std::unique_ptr<gfx::Bitmap> image) {
  ReleaseImage();
  SetImage(std::move(image));
  StartPixelWorker(Bitmap());
}

void PixelSurface::ReleaseImage() {
  SetReady(0);
  StopWorker();
  // Again after the join: a worker may have finished and set ready while we waited.
  DropCache();
  DeleteImage();
}
