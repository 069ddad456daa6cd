// The contract between the screen model and whatever shows it: a terminal, a window, or the
// headless backend of the tests and the replay tool. The model never knows which it has.
//
// - CanShowMode(mode): whether SetScreenMode(mode) may succeed. The text mode is always possible.
// - RefusalNote(mode): after CanShowMode(mode) said no, a line the chooser shows below its own
//   refusal where the refusal is the backend's setting and not the adapter's (the terminal with
//   its graphics turned off says how to turn them on); "" where there is nothing to add.
// - Present(model): shows the model when its version changed since the last present. The
//   program presents right before each key wait, so a screen drawn and replaced between two
//   waits is never shown. A backend may pass over a present while a key is already queued
//   (the terminal does, so that a held arrow key builds no backlog of pictures): the key is
//   answered at once and the screen it leads to is presented instead.
// - NextKey(model, wait): returns the oldest queued key text; it shows nothing new. With
//   wait = false it never blocks and returns an empty key when none is queued; with wait = true
//   it blocks, using no CPU, until a key arrives, and meanwhile shows the presented screen
//   again when the device lost it (a resize, an exposed window, the terminal after Ctrl+Z).
//   Keys typed while the program is busy queue up and come back in the order typed. When no
//   key will ever come again (the window was closed, a signal asked the program to end, the
//   headless script is used up) it returns `end` instead, and keeps returning it.
// - ReportFailure(line): the run is ending on a failure it cannot go on from; line is the one-line
//   message the screen shows. A backend that gives its screen back at the end may repeat the line
//   where it stays seen (the terminal writes it to standard error in Finish).
// - Finish(model): called once when the program has ended, with the last screen in the model.
//   A backend may keep that screen in view (the terminal leaves it on the normal screen, the
//   window shows it a little longer); it gives the terminal or the window back before it returns.
#pragma once

#include <optional>
#include <string>

#include "screen/keys.h"
#include "screen/model.h"

namespace velmorance {

// Why a backend will give no more keys.
struct InputEnd {
  // Quit: the user ended the program where the screen has no room for its closing screen
  // (the terminal's too-small notice); the run ends at once, as after X, with status 0.
  enum class Why { WindowClosed, Signal, ScriptUsedUp, Quit };
  Why why;
  int signal = 0;  // the signal's number, with Why::Signal
};

struct KeyResult {
  KeyText key;                  // empty with wait = false when no key is queued
  std::optional<InputEnd> end;  // set when no key will come again; key is then empty
};

// The user file laid over the plots, by the answers its dialog was given.
struct UserFileAnswers {
  std::string name;  // as typed (code page 437 bytes), without the DataPath the dialog puts in front
  int year = 0;      // the calendar year its first value falls in
  char kind = 'W';   // 'D' daily or 'W' weekly values
};

// A display screen as a backend that names displays is told of it.
struct DisplayName {
  char display = 0;                          // its chooser letter
  std::string monday;                        // the Monday of the week shown, YYYY-MM-DD
  std::optional<UserFileAnswers> user_file;  // the user file open, laid over the plots
};

// A backend owns its device (a window, the terminal's modes): it is never copied.
class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;
  virtual bool CanShowMode(ScreenMode mode) const = 0;
  virtual std::string RefusalNote(ScreenMode mode) const = 0;
  virtual void Present(const ScreenModel& model) = 0;
  virtual KeyResult NextKey(const ScreenModel& model, bool wait) = 0;
  virtual void ReportFailure(const std::string& line) { (void)line; }
  virtual void Finish(const ScreenModel& model) { (void)model; }
  // Whether the backend keeps a name of the display screen shown (the page, in its address):
  // then each display, once drawn, is named to it (DisplayName), and named again when the F2
  // dialog over it has ended. Prompts and notices over a display are not displays.
  virtual bool NamesDisplays() const { return false; }
  virtual void DisplayShown(const DisplayName& shown) { (void)shown; }
};

}  // namespace velmorance
