// The screen services: the device model (the 80 x 25 character grid with its cursor and
// colours, and the indexed framebuffer of the graphics modes), the TextConsole and the
// GraphicsScreen that are its only writers, and the Backend below them that shows the model
// and delivers keys (a terminal, a window, or the headless backend). Nothing here knows what
// the program shows; the layers above print and draw through these services.
#pragma once

#include "screen/backend.h"
#include "screen/console.h"
#include "screen/graphics.h"
#include "screen/model.h"

namespace velmorance {

// One screen on a backend: the model with the console and the graphics screen over it.
struct Screen {
  explicit Screen(Backend& backend_in)
      : backend(backend_in), graphics(model, backend_in), console(model, graphics, backend_in) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Backend& backend;
  ScreenModel model;
  GraphicsScreen graphics;
  TextConsole console;
};

}  // namespace velmorance
