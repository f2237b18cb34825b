// Asking an X11 window manager for a frame without minimize and maximize boxes.
#pragma once

struct SDL_Window;

namespace gfx {

// Keeps title, menu, border, move and close; a no-op off X11. Call on the window's thread.
void RequestFixedFrame(SDL_Window* window);

}  // namespace gfx
