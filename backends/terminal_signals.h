// The terminal backend's signals. Only async-signal-safe work happens in a handler:
// - INT, TERM and HUP are noted and wake the key wait, which ends the program the normal way.
// - TSTP (Ctrl+Z) gives the terminal back (saved settings, the strings that undo the program's
//   modes, written with write()) and stops; CONT takes the terminal again (keypad transmit,
//   the alternate screen, the cursor hidden or shown as it was, the program's settings) and
//   asks for a full repaint.
// - Every other signal whose default ends the process gives the terminal back and re-raises.
// - WINCH wakes the key wait after ncurses' own handler has noted it.
#pragma once

#include <cstddef>

namespace velmorance::terminal_signals {

// Before curses starts: saves the terminal's settings and installs the handlers (not WINCH).
// The descriptor is the terminal's output.
void Install(int tty_fd);
// After curses has set the terminal up: its settings and the terminfo strings that enter and
// leave the program's modes (smkx/rmkx, smcup/rmcup, civis/cnorm, sgr0, op); then the WINCH chain.
void SaveProgramModes();
// Whether the program shows the cursor at the moment, so that a resume after a stop shows or
// hides it as it was (curses, knowing no stop, would not set it again).
void NoteCursorShown(bool shown);
// Gives the terminal back (as a signal would) and removes the handlers.
void Remove();

// Readable while a signal waits to be taken: poll it beside standard input.
int WakeFd();
// Empties the wake descriptor.
void DrainWake();
// The INT, TERM or HUP that came, or 0.
int EndSignal();
// True once after each resume from a stop.
bool TakeResumed();

// Writes all of data to fd, going on after an interrupted write; stops at any other failure.
// Async-signal-safe.
void WriteAll(int fd, const char* data, std::size_t size);

}  // namespace velmorance::terminal_signals
