// The loader record of a PixelSurface: tells a file's kind by its leading bytes and runs
// one decoder for it on the bytes of a single read (BMP; JPEG and GIF through the picture
// decoder; PNG only measured).
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>

#include "platform/gfx/bitmap.h"

namespace gfx {
class FileReadAhead;
}

enum class ImageKind : std::int32_t { None = 0, Bmp = 1, Jpeg = 2, Gif = 3, Png = 4 };

// Ownership: the record owns what its last load produced until PixelSurface::Load takes it
// over with TakeBitmap on success; from then on the surface alone owns (and disposes of) the
// image, and the record keeps only kind and size. Every image is thus deleted exactly once.
class ImageFile {
 public:
  ImageFile() = default;
  ~ImageFile() { Clear(); }
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  // A file larger than this is refused before it is read into memory.
  static constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

  // Reads the file once (regular files only), tells its kind and loads it: 1 when decoded.
  // A file that cannot be read leaves the record as it was. The bytes come through `ahead`
  // when given (its list names the file with MaxFileBytes).
  int Open(const char* path, gfx::FileReadAhead* ahead = nullptr);
  static ImageKind DetectKind(const std::uint8_t* bytes, std::size_t size);
  gfx::Bitmap* BitmapHandle() const;
  // Hands the loaded image to its new owner; the record keeps kind and size.
  std::unique_ptr<gfx::Bitmap> TakeBitmap();
  void Clear();

  std::int32_t width = 0;
  std::int32_t height = 0;
  ImageKind kind = ImageKind::None;
  std::unique_ptr<gfx::Bitmap> picture;  // decoded JPEG or GIF
  std::unique_ptr<gfx::Bitmap> bitmap;   // loaded BMP
};
