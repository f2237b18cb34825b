// Sending an X11 window the close request a window manager sends for its close box; kept
// apart from the tests because Xlib's macros clash with GoogleTest's names.
#pragma once

void SendCloseRequest(unsigned long windowId);

// Destroys the window as another client may: XDestroyWindow on a connection of its own.
void DestroyWindowFromOutside(unsigned long windowId);
