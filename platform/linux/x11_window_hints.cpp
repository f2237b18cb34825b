// The Motif window-manager hints, which most X11 window managers honour.
#include "platform/linux/x11_window_hints.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace gfx {
namespace {

// The hint record's layout and flags, as window managers read the property.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long HintsFunctions = 1, HintsDecorations = 2;
constexpr unsigned long FunctionMove = 4, FunctionClose = 32;
constexpr unsigned long DecorBorder = 2, DecorTitle = 8, DecorMenu = 16;

}  // namespace

void RequestFixedFrame(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  MotifHints hints{HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                   DecorBorder | DecorTitle | DecorMenu, 0, 0};
  XChangeProperty(display, info.info.x11.window, hintsAtom, hintsAtom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  XFlush(display);
}

}  // namespace gfx
