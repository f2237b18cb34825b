// WM_DELETE_WINDOW as a client message, on a connection of its own.
#include "tests/platform/x11_close_request.h"

#include <X11/Xlib.h>

// Each function opens its own display connection, issues one request against the given window and
// closes the connection; without a display it returns and does nothing.
void SendCloseRequest(unsigned long windowId) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = windowId;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, windowId, False, NoEventMask, &event);
  XCloseDisplay(display);
}

void DestroyWindowFromOutside(unsigned long windowId) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XDestroyWindow(display, windowId);
  // This round trip makes the server process the destruction before the function returns.
  XSync(display, False);
  XCloseDisplay(display);
}
