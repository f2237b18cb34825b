// Xlib error handlers and the DestroyNotify check.
#include "platform/linux/x11_window_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "platform/process_end.h"

namespace gfx {
namespace {

std::atomic<SDL_Window*> watchedWindow{nullptr};

// SDL may replace the X window behind an SDL window (to draw it through a renderer), so the
// id is read each time; 0 when there is none.
unsigned long WatchedXid() {
  SDL_Window* window = watchedWindow.load();
  if (window == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool IsWatched(unsigned long xid) { return xid != 0 && xid == WatchedXid(); }

int OnXError(Display* display, XErrorEvent* error) {
  // A request on our window after it was destroyed: the window is gone.
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      IsWatched(error->resourceid)) {
    EndProcessNow();
  }
  // Anything else is reported and survived; Xlib's own handler would exit.
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "korvane-map: X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

// The connection is lost; Xlib exits if this returns.
int OnXIoError(Display*) { EndProcessNow(); }

}  // namespace

void InstallX11ErrorHandlers() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
}

void WatchX11Window(SDL_Window* window) {
  watchedWindow.store(window);
  if (WatchedXid() != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsWatchedWindowDestroyed(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  return event.type == DestroyNotify && IsWatched(event.xdestroywindow.window);
}

}  // namespace gfx
