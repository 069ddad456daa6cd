// The terminal backend over ncurses. Mode 0 is text. Modes 9 and 2 (as the adapter allows)
// are shown as an image where the terminal shows images (sixel, kitty, iTerm2), else as one
// terminal cell per screen cell: the program's characters as text, block symbols elsewhere
// (see terminal_picture.h). Rows 1 to 24 are shown (the program never writes row 25), so every
// screen needs 80 x 24; on a smaller terminal the screen says the size it has and the size it
// needs, and waits for a resize.
//
// The terminal is restored on every exit and on every signal that ends the program; Ctrl+Z
// gives it back until `fg`, as it was. The closing screen stays visible after the program
// ends; after a signal nothing of the program stays, and after a failure its line is written
// to standard error. A terminal without cursor addressing is refused before anything is sent.
#pragma once

#include <memory>
#include <string>

#include "screen/backend.h"
#include "screen/settings.h"

namespace velmorance {

struct TerminalOptions {
  Adapter adapter = Adapter::Ega;
  TerminalGraphics graphics = TerminalGraphics::Auto;
};

// nullptr, with a one-line reason, when standard input and output are not a terminal, or a
// terminal the program cannot draw on (TERM unset or unknown, no cursor addressing).
std::unique_ptr<Backend> OpenTerminalBackend(const TerminalOptions& options, std::string* why);

// Maps an ncurses key (getch's result) onto a key text; empty when it has no meaning here.
KeyText TerminalKeyText(int ch);

}  // namespace velmorance
