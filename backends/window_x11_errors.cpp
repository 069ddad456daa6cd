/*
 * Installs an X error handler that swallows one kind of error and forwards the rest to the handler
 * it replaced.
 */
#include "backends/window_x11_errors.h"

#if defined(VELMORANCE_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace velmorance {

#if defined(VELMORANCE_HAVE_X11)

namespace {

XErrorHandler handler_before = nullptr;

int PassOverGoneWindow(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return handler_before != nullptr ? handler_before(display, error) : 0;
}

}  // namespace

void PassOverEventsSentToGoneWindows() {
  const XErrorHandler before = XSetErrorHandler(PassOverGoneWindow);
  // A repeated call gets this handler itself back; storing it would make it call itself without
  // end.
  if (before != PassOverGoneWindow) handler_before = before;
}

#else

void PassOverEventsSentToGoneWindows() {}

#endif

}  // namespace velmorance
