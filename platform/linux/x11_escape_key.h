// Escape's down state read from the X server's keymap on a connection of our own, so that
// it is seen whichever window has the keyboard focus.
#pragma once

#include <mutex>

struct _XDisplay;

namespace gfx {

class X11EscapeKey {
 public:
  X11EscapeKey() = default;
  X11EscapeKey(const X11EscapeKey&) = delete;
  X11EscapeKey& operator=(const X11EscapeKey&) = delete;
  ~X11EscapeKey();

  // Opens the connection named by DISPLAY; false when there is no X server.
  bool Open();
  bool IsDown();

 private:
  std::mutex lock_;  // Xlib connections are not shared between threads without it
  _XDisplay* display_ = nullptr;
  unsigned escapeKeycode_ = 0;
};

}  // namespace gfx
