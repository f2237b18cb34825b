// Pictures decoded by the browser (createImageBitmap) when the data folder was chosen: the
// page keeps their pixels by content, and a decode here looks the bytes up.
#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "surface/bmp_decoder.h"
#include "surface/picture_decoder.h"

// The picture's number in the page's store, or -1; its size goes to width and height.
EM_JS(int, KorvanePageFindPicture, (const std::uint8_t* bytes, std::size_t size, int* width,
                                    int* height), {
  const page = Module['korvane'];
  if (!page || !page.findPicture) return -1;
  const found = page.findPicture(HEAPU8.subarray(bytes, bytes + size));
  if (!found) return -1;
  HEAP32[width >> 2] = found.width;
  HEAP32[height >> 2] = found.height;
  return found.index;
});
// COLORREF pixels, row by row from the top.
EM_JS(void, KorvanePageCopyPicture, (int index, std::uint32_t* pixels), {
  Module['korvane'].copyPicture(index, HEAPU32.subarray(pixels >> 2));
});

namespace {

std::unique_ptr<gfx::Bitmap> FromPage(const std::uint8_t* bytes, std::size_t size) {
  int width = 0, height = 0;
  const int index = KorvanePageFindPicture(bytes, size, &width, &height);
  if (index < 0 || !gfx::Bitmap::AcceptsSize(width, height)) return nullptr;
  auto bitmap = std::make_unique<gfx::Bitmap>(width, height);
  KorvanePageCopyPicture(index, bitmap->Data());
  return bitmap;
}

}  // namespace

std::unique_ptr<gfx::Bitmap> DecodeJpeg(const std::uint8_t* bytes, std::size_t size) {
  return FromPage(bytes, size);
}
std::unique_ptr<gfx::Bitmap> DecodeGif(const std::uint8_t* bytes, std::size_t size) {
  return FromPage(bytes, size);
}
std::unique_ptr<gfx::Bitmap> DecodeBmp(const std::uint8_t* bytes, std::size_t size) {
  return FromPage(bytes, size);
}
std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return FromPage(bytes.data(), bytes.size());
}
