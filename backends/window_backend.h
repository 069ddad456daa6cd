// The window backend over SDL2: shows modes 0, 2 and 9 (as the adapter allows) in a
// resizable window that keeps a 4:3 picture, takes keys as the program's key texts, saves
// a PNG on PrintScreen, toggles desktop fullscreen on Alt+Enter. Closing the window ends
// the program with status 0, Ctrl+C typed in it with 130.
//
// The pixel pipeline: the screen model is rendered to palette indices (RenderScreen), the
// text cursor laid over them, and the picture drawn into the largest 4:3 rectangle of the
// window with black bars around it, as if it were first blown up by whole factors with
// nearest neighbour and that then filtered linearly to the rectangle: the cells stay sharp
// and even at any window size and the 350 (or 200) lines are stretched to 4:3 as a monitor
// stretched them. By default this is done in one pass straight onto SDL's window surface
// (window_scale.h); VELMORANCE_RENDERER=accelerated does the same with SDL's renderer (a
// nearest-neighbour target texture, then a linear copy). The picture is presented only when
// the model changed, and on expose and resize, sized from the window's drawable size.
#pragma once

#include <SDL_keyboard.h>
#include <SDL_events.h>
#include <SDL_keycode.h>
#include <SDL_rect.h>
#include <SDL_stdinc.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/key_map.h"
#include "backends/window_scale.h"
#include "screen/backend.h"
#include "screen/render.h"
#include "screen/settings.h"

namespace velmorance {

struct WindowOptions {
  // Accept SDL's dummy or offscreen driver (unit tests run with SDL_VIDEODRIVER=dummy).
  // Without it such a driver counts as "no display" and the window is not opened.
  bool allow_dummy = false;
  // How the picture reaches the window (VELMORANCE_RENDERER, read with the other settings).
  RendererKind renderer = RendererKind::Software;
  // How long Finish keeps the last screen up when no key comes.
  int finish_wait_ms = 5000;
  // Where PrintScreen saves its pictures (the program passes VELMORANCE_SHOTS, else the
  // folder it was started from); empty: the current directory.
  std::string shots_dir;
};

// nullptr, with a reason, when SDL cannot open a real video driver or the window.
std::unique_ptr<Backend> OpenWindowBackend(Adapter adapter, std::string* why,
                                           WindowOptions options = {});

// The meaning of one SDL_KEYDOWN. Printable characters are not decided here: they arrive as
// SDL_TEXTINPUT, so shifted and layout-dependent characters come right. The keypad is known
// by its scan codes (whatever Num Lock makes of the key code) and gives Kind::Keypad: with
// Num Lock on, the system also types the key's digit as text input, which then wins; with
// it off no text follows and the extended key stands. Modifiers other than Ctrl+C and
// Alt+Enter do not change a key.
KeyAction MapKeyDown(const SDL_Keysym& key);
// The notches of one SDL_MOUSEWHEEL, positive towards later weeks (MapWheel): a turn away from
// the user goes back in time, as a page scrolls up to what came before; a tilt right goes on.
int WheelNotches(const SDL_MouseWheelEvent& wheel);

// The key texts of one SDL_TEXTINPUT come from MapTextInput (backends/key_map.h).

// The largest 4:3 rectangle centred in an output of this size (letterbox or pillarbox).
SDL_Rect AspectRect(int out_w, int out_h);

// Saves the image as the first free velmorance-NNN.png (001, 002, ...) in dir, never
// overwriting a file (the name is claimed with O_EXCL). The path written, or nullopt with
// a reason.
std::optional<std::string> SaveScreenshot(const std::string& dir, const IndexedImage& image,
                                          std::string* why);

}  // namespace velmorance
