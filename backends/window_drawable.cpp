/*
 * Takes the window's pixel size from SDL, then overwrites it with the X server's answer if the
 * window is on X11 and the query succeeds.
 */
#include "backends/window_drawable.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace velmorance {

void DrawableSize(SDL_Window* window, int* w, int* h) {
  SDL_GetWindowSizeInPixels(window, w, h);
#if defined(VELMORANCE_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before it fills info, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
      *w = attributes.width;
      *h = attributes.height;
    }
  }
#endif
}

}  // namespace velmorance
