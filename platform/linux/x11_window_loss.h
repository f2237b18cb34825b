// A window destroyed from outside (its client killed, the window destroyed, the server gone)
// counts as the window closing: the process ends through EndProcessNow with status 0, never
// through Xlib's default handlers, which exit with 1 and run static destructors while other
// threads still run.
#pragma once

struct SDL_SysWMmsg;
struct SDL_Window;

namespace gfx {

// Process-wide. Before SDL_Init, so that SDL's own handler passes errors on to these.
void InstallX11ErrorHandlers();

// The window whose loss ends the process (nullptr for none); a no-op off X11. On the thread
// that makes the window's SDL calls, before the window is destroyed.
void WatchX11Window(SDL_Window* window);

// Whether a window-system event (SDL_SYSWMEVENT) says that the watched window was destroyed.
bool IsWatchedWindowDestroyed(const SDL_SysWMmsg* message);

}  // namespace gfx
