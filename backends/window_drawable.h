// The window's drawable size as the display has it, apart from the rest of the window code
// because it speaks to the X server directly (whose headers define names like None).
#pragma once

#include <SDL_video.h>

namespace velmorance {

// The size in pixels. Without a window manager a fullscreen request changes only SDL's idea
// of the size, not the window; on X11 the X server's answer is taken, elsewhere SDL's.
void DrawableSize(SDL_Window* window, int* w, int* h);

}  // namespace velmorance
