// The terminal backend over ncurses. Mode 0 is text. Modes 9 and 2 (as the adapter allows)
// are shown as an image where the terminal shows images (sixel, kitty, iTerm2), else as one
// terminal cell per screen cell: the program's characters as text, block symbols elsewhere
// (see terminal_picture.h). Rows 1 to 24 are shown (the program never writes row 25); a
// terminal of 23 rows shows 23 of them (see terminal_view.h). On a smaller terminal the screen
// says the size it has and the size it needs, and waits for a resize, or for X to end.
//
// The terminal's answers to the start-up queries never reach the program as keys, however
// late they come (see terminal_replies.h); the cursor shows in text, and over a picture where
// an answer is typed. In a UTF-8 locale a character past ASCII types its code page 437 key,
// as in the window and the page.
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

// Why the terminal cannot be used: a one-line reason; term_unusable where TERM names no
// terminal the program can draw on (unset, unknown, no cursor addressing), and the reason
// then says what to use instead.
struct TerminalRefusal {
  std::string why;
  bool term_unusable = false;
};

// nullptr, with the refusal, when standard input and output are not a terminal, or a
// terminal the program cannot draw on.
std::unique_ptr<Backend> OpenTerminalBackend(const TerminalOptions& options, TerminalRefusal* refusal);

// Maps an ncurses key (getch's result) onto a key text; empty when it has no meaning here. A
// byte past ASCII is part of a character (see terminal_text.h), none of a key.
KeyText TerminalKeyText(int ch);

}  // namespace velmorance
