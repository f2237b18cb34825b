// Asks an X window to close as a window manager's close box does: a WM_DELETE_WINDOW client
// message. Xvfb has no window manager, and xdotool can only destroy or kill a window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ExitClosed = 0;
constexpr int ExitFailed = 1;
constexpr int ClientMessageFormat = 32;  // the client message carries 32-bit words

// True when the window lists `protocol` among its WM_PROTOCOLS: a window that does not would
// ignore the message, and the caller would wait for nothing.
bool ListsProtocol(Display* display, Window window, Atom protocol) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (protocols[i] == protocol) found = true;
  }
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID (decimal or 0x hexadecimal)\n", argv[0]);
    return ExitFailed;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long window = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || window == 0) {
    std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
    return ExitFailed;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return ExitFailed;
  }
  const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  if (!ListsProtocol(display, window, wmDeleteWindow)) {
    std::fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], window);
    XCloseDisplay(display);
    return ExitFailed;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = wmProtocols;
  event.xclient.format = ClientMessageFormat;
  event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  if (sent == 0) {
    std::fprintf(stderr, "%s: the message could not be sent\n", argv[0]);
    return ExitFailed;
  }
  return ExitClosed;
}
