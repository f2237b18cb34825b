// Serves CLIPBOARD requests for UTF8_STRING, STRING and TARGETS on a connection of its own.
#include "tests/platform/x11_clipboard_owner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// A child process owns the CLIPBOARD selection and answers requests for it until a signal ends it.
// StartClipboardOwner makes a pipe and forks; the child claims the selection here, writes one byte
// and then loops over events without returning, while the parent blocks on that byte. If a step
// before the byte fails, the child exits, its pipe end closes, and the parent reads end of file
// instead.
[[noreturn]] void ServeClipboard(const std::string& text, int readyFd) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) _exit(1);
  const Window owner =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  XSetSelectionOwner(display, clipboard, owner, CurrentTime);
  // XSetSelectionOwner reports no failure, so ownership is confirmed by asking the server.
  if (XGetSelectionOwner(display, clipboard) != owner) _exit(1);
  const char ready = 1;
  if (write(readyFd, &ready, 1) != 1) _exit(1);
  close(readyFd);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // ICCCM lets an older requestor name no property; the target atom then serves as its name.
    reply.property = request.property != None ? request.property : request.target;
    if (request.target == targets) {
      const Atom offered[] = {utf8, XA_STRING, targets};
      XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
    } else if (request.target == utf8 || request.target == XA_STRING) {
      XChangeProperty(display, request.requestor, reply.property, request.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    } else {
      // None tells the requestor that the conversion is refused, so it does not wait in vain.
      reply.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
  }
}

}  // namespace

pid_t StartClipboardOwner(const std::string& text) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test leaves no owner behind
    close(ready[0]);
    ServeClipboard(text, ready[1]);
  }
  // With this end still open, read would never see end of file from a child that died.
  close(ready[1]);
  char got = 0;
  const bool owns = pid > 0 && read(ready[0], &got, 1) == 1;
  close(ready[0]);
  if (owns) return pid;
  if (pid > 0) waitpid(pid, nullptr, 0);
  return -1;
}
