// XQueryKeymap polling of the Escape key.
#include "platform/linux/x11_escape_key.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace gfx {

X11EscapeKey::~X11EscapeKey() {
  if (display_) XCloseDisplay(display_);
}

bool X11EscapeKey::Open() {
  std::lock_guard lock(lock_);
  if (display_) return true;
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  escapeKeycode_ = XKeysymToKeycode(display_, XK_Escape);
  return true;
}

bool X11EscapeKey::IsDown() {
  std::lock_guard lock(lock_);
  // XKeysymToKeycode gives 0 when no key produces Escape.
  if (!display_ || escapeKeycode_ == 0) return false;
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  // The keymap has one bit per keycode, lowest bit first in each byte: keycode 9 is bit 1 of byte
  // 1.
  return (keys[escapeKeycode_ / 8] >> (escapeKeycode_ % 8)) & 1;
}

}  // namespace gfx
