// Surface binding, region copies, BMP loading and every blit and pixel write, with the rule
// that what a bound surface draws onto the window also lands on the window's back buffer.
#include "surface/surface.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "platform/gfx/blit.h"
#include "surface/bmp_decoder.h"

namespace {

bool IsCanvasImage(gfx::WindowCanvas* window, const gfx::Bitmap* image) {
  return window != nullptr && (image == &window->WindowImage() || image == &window->BackBuffer());
}

// Takes the window's lock only when the image belongs to the window, and brings in a present
// the window holds back before the image is used.
std::optional<std::unique_lock<std::mutex>> LockFor(gfx::WindowCanvas* window,
                                                    const gfx::Bitmap* image) {
  if (!IsCanvasImage(window, image)) return std::nullopt;
  std::unique_lock<std::mutex> guard(window->CanvasLock());
  window->SettlePresent();
  return guard;
}

}  // namespace

int Surface::BindToWindow(gfx::WindowCanvas* window) {
  window_ = window;
  backBuffer_ = window != nullptr ? &window->BackBuffer() : nullptr;
  useBackBuffer_ = 1;
  return 1;
}

void Surface::DeleteImage() {
  // The window may still hold a present of this image by reference.
  if (bitmap_ && window_ != nullptr) {
    std::lock_guard<std::mutex> guard(window_->CanvasLock());
    window_->SettlePresent();
  }
  bitmap_.reset();
}

void Surface::SetImage(std::unique_ptr<gfx::Bitmap> image) {
  DeleteImage();
  bitmap_ = std::move(image);
}

int Surface::CreateFromWindowRegion(int x, int y, int width, int height) {
  return CreateFromRegion(x, y, width, height, nullptr);
}

int Surface::CreateFromSurface(int x, int y, int width, int height, const Surface& source) {
  if (source.Bitmap() == Bitmap()) return 0;
  // An empty source cannot be attached to a drawing context.
  if (source.Bitmap() == nullptr) return 0;
  return CreateFromRegion(x, y, width, height, source.Bitmap());
}

int Surface::CreateFromRegion(int x, int y, int width, int height,
                              const gfx::Bitmap* sourceContext) {
  DeleteImage();
  if (!gfx::Bitmap::AcceptsSize(width, height)) return 0;
  bitmap_ = std::make_unique<gfx::Bitmap>(width, height);

  const gfx::Bitmap* source = sourceContext;
  if (source == nullptr && window_ != nullptr)
    source = useBackBuffer_ ? backBuffer_ : &window_->WindowImage();
  // No window to read from: the new image stays black and the copy counts as failed.
  if (source == nullptr) return 0;

  auto guard = LockFor(window_, source);
  gfx::StretchBlit(*bitmap_, {0, 0, width, height}, *source, {x, y, width, height},
                   gfx::RopSrcCopy);
  return 1;
}

int Surface::LoadBitmapFile(const char* path, gfx::FileReadAhead* ahead) {
  DeleteImage();
  bitmap_ = DecodeBmpFile(path, ahead);
  return bitmap_ ? 1 : 0;
}

void Surface::ResolveDrawSize(int& width, int& height, int imageWidth, int imageHeight) {
  if (width <= 0 && height <= 0) {
    width = imageWidth;
    height = imageHeight;
    return;
  }
  // Truncated toward zero from a double product, as the aspect-ratio rule says.
  auto scaled = [](int size, int numerator, int denominator) {
    if (denominator == 0) return 0;
    const double value = size * (static_cast<double>(numerator) / denominator);
    if (!(std::fabs(value) < 2147483647.0)) return 0;
    return static_cast<int>(value);
  };
  if (height <= 0) height = scaled(width, imageHeight, imageWidth);
  if (width <= 0) width = scaled(height, imageWidth, imageHeight);
}

int Surface::DrawTo(int x, int y, int width, int height, std::uint32_t rop,
                    DrawContext targetContext) {
  if (!bitmap_) return 0;
  // 0 is written for a plain copy.
  if (rop == 0) rop = gfx::RopSrcCopy;
  const int imageWidth = bitmap_->Width();
  const int imageHeight = bitmap_->Height();
  ResolveDrawSize(width, height, imageWidth, imageHeight);

  // An unscaled copy onto a window that nothing shows is handed over by reference.
  if (targetContext == nullptr && window_ != nullptr && rop == gfx::RopSrcCopy &&
      width == imageWidth && height == imageHeight &&
      window_->PresentLater(*bitmap_, x, y, useBackBuffer_ && backBuffer_ != nullptr)) {
    window_->WindowImageChanged();
    return 1;
  }
  gfx::Bitmap* target = targetContext;
  if (target == nullptr && window_ != nullptr) target = &window_->WindowImage();
  if (target == nullptr) return 0;

  const gfx::Rect to{x, y, width, height};
  const gfx::Rect from{0, 0, imageWidth, imageHeight};
  bool drawn;
  {
    auto guard = LockFor(window_, target);
    drawn = gfx::StretchBlit(*target, to, *bitmap_, from, rop);
    if (useBackBuffer_ && targetContext == nullptr && backBuffer_ != nullptr)
      gfx::StretchBlit(*backBuffer_, to, *bitmap_, from, rop);
  }
  if (targetContext == nullptr) window_->WindowImageChanged();
  return drawn ? 1 : 0;
}

int Surface::DrawOntoBitmap(int x, int y, int width, int height, std::uint32_t rop,
                            gfx::Bitmap* targetBitmap) {
  if (targetBitmap == Bitmap()) return 0;
  if (targetBitmap == nullptr) return 0;
  return DrawTo(x, y, width, height, rop, targetBitmap);
}

int Surface::DrawOnto(int x, int y, int width, int height, std::uint32_t rop, Surface& target) {
  if (target.Bitmap() == Bitmap()) return 0;
  return DrawOntoBitmap(x, y, width, height, rop, target.Bitmap());
}

int Surface::PutScaled(int x, int y, int width, int height, std::uint32_t rop) {
  return DrawTo(x, y, width, height, rop, nullptr);
}

int Surface::Put(int x, int y, std::uint32_t rop) { return PutScaled(x, y, 0, 0, rop); }

void Surface::PutPixel(int x, int y, gfx::Colorref colour) {
  if (!bitmap_) return;
  PutPixelOn(x, y, colour, bitmap_.get());
}

void Surface::PutPixelOn(int x, int y, gfx::Colorref colour, DrawContext targetContext) {
  gfx::Bitmap* target = targetContext;
  if (target == nullptr && window_ != nullptr) target = &window_->WindowImage();
  const bool repeat = useBackBuffer_ && backBuffer_ != nullptr;
  if (target == nullptr && !repeat) return;
  {
    std::optional<std::unique_lock<std::mutex>> guard;
    if (IsCanvasImage(window_, target) || repeat) {
      guard.emplace(window_->CanvasLock());
      window_->SettlePresent();
    }
    if (target != nullptr) target->SetPixel(x, y, colour);
    if (repeat) backBuffer_->SetPixel(x, y, colour);
  }
  if (targetContext == nullptr && window_ != nullptr) window_->WindowImageChanged();
}
