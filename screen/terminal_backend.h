// The terminal backend over ncurses. Mode 0 is text. Modes 9 and 2 (as the adapter allows)
// are shown as an image where the terminal shows images (sixel, kitty, iTerm2), else as one
// terminal cell per screen cell: the program's characters as text, block symbols elsewhere
// (see terminal_picture.h). Needs 80 x 24 for text and images, 80 x 25 for symbols (all 25
// rows are shown); on a smaller terminal the graphics modes are refused, and a screen already
// shown says what size it needs and waits for a resize.
//
// The terminal is restored on every exit and on every signal that ends the program; Ctrl+Z
// gives it back until `fg`. The last screen stays visible after the program ends.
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

// nullptr, with a reason, when standard input and output are not a terminal.
std::unique_ptr<Backend> OpenTerminalBackend(const TerminalOptions& options, std::string* why);

// Maps an ncurses key (getch's result) onto a key text; empty when it has no meaning here.
KeyText TerminalKeyText(int ch);

}  // namespace velmorance
