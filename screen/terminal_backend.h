// The terminal backend over ncurses: text mode only, so both graphics modes are reported
// as unavailable. Needs 80 x 24 at least (row 25 is never written by the program); on a
// smaller terminal it says so and waits for a resize. The terminal is restored on every
// exit, on Ctrl+C / SIGTERM and on fatal signals; the last screen stays visible after
// the program ends.
#pragma once

#include <memory>
#include <string>

#include "screen/backend.h"

namespace velmorance {

// nullptr, with a reason, when standard input and output are not a terminal.
std::unique_ptr<Backend> OpenTerminalBackend(std::string* why);

// Maps an ncurses key (getch's result) onto a key text; empty when it has no meaning here.
KeyText TerminalKeyText(int ch);

}  // namespace velmorance
