// One conversion for every decoder: SDL's pixels to XBGR8888, which is COLORREF's order in a
// 32-bit word, with indexed formats widened through SDL first.
#include "surface/sdl_surface_pixels.h"

#include <SDL.h>

#include <cstdint>

namespace {

bool ConvertInto(gfx::Bitmap& image, SDL_Surface* from) {
  if (SDL_LockSurface(from) != 0) return false;
  const bool converted =
      SDL_ConvertPixels(from->w, from->h, from->format->format, from->pixels, from->pitch,
                        SDL_PIXELFORMAT_XBGR8888, image.Data(), from->w * 4) == 0;
  SDL_UnlockSurface(from);
  return converted;
}

}  // namespace

std::unique_ptr<gfx::Bitmap> BitmapFromSdlSurface(SDL_Surface* decoded) {
  if (decoded == nullptr) return nullptr;
  auto image = std::make_unique<gfx::Bitmap>(decoded->w, decoded->h);
  bool converted = false;
  if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
    converted = ConvertInto(*image, decoded);
  } else if (SDL_Surface* wide = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_XBGR8888, 0)) {
    converted = ConvertInto(*image, wide);
    SDL_FreeSurface(wide);
  }
  if (!converted) return nullptr;
  std::uint32_t* pixels = image->Data();
  const std::size_t count = static_cast<std::size_t>(decoded->w) * decoded->h;
  for (std::size_t i = 0; i < count; ++i) pixels[i] &= gfx::ColorMask;
  return image;
}
