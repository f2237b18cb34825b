// Sniffs the BMP headers for the size, then lets SDL decode every variant it knows and
// converts the result to COLORREF pixels.
#include "surface/bmp_decoder.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::int32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                   (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}
std::int32_t ReadLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// True when the file's headers name a size we accept.
bool HeaderSizeAcceptable(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  unsigned char header[26] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (got < 18 || header[0] != 'B' || header[1] != 'M') return false;
  const std::int32_t infoSize = ReadLe32(header + 14);
  long long width = 0, height = 0;
  if (infoSize == 12) {
    if (got < 22) return false;
    width = ReadLe16(header + 18);
    height = ReadLe16(header + 20);
  } else if (infoSize >= 40) {
    if (got < 26) return false;
    width = ReadLe32(header + 18);
    height = std::llabs(static_cast<long long>(ReadLe32(header + 22)));
  } else {
    return false;
  }
  return width > 0 && height > 0 && width <= gfx::Bitmap::MaxDimension &&
         height <= gfx::Bitmap::MaxDimension &&
         static_cast<unsigned long long>(width * height) <= gfx::Bitmap::MaxPixels;
}

}  // namespace

std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path) {
  if (path == nullptr || !HeaderSizeAcceptable(path)) return nullptr;
  SDL_Surface* loaded = SDL_LoadBMP(path);
  if (loaded == nullptr) return nullptr;
  // XBGR8888 is COLORREF's byte order in a 32-bit word.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XBGR8888, 0);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return nullptr;
  auto image = std::make_unique<gfx::Bitmap>(converted->w, converted->h);
  if (SDL_LockSurface(converted) == 0) {
    for (int y = 0; y < converted->h; ++y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(
          static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch);
      std::uint32_t* dst = image->Row(y);
      for (int x = 0; x < converted->w; ++x) dst[x] = src[x] & gfx::ColorMask;
    }
    SDL_UnlockSurface(converted);
  } else {
    image.reset();
  }
  SDL_FreeSurface(converted);
  return image;
}
