// Copying a surface decoded by SDL or SDL2_image into our pixel format.
#pragma once

#include <memory>

#include "platform/bitmap.h"

struct SDL_Surface;

// The surface's pixels as COLORREF values (top byte 0); nullptr when SDL cannot convert them.
// The surface stays the caller's.
std::unique_ptr<gfx::Bitmap> BitmapFromSdlSurface(SDL_Surface* decoded);
