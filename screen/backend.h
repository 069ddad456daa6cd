// The contract between the screen model and whatever shows it (a terminal, a window,
// or the headless backend of the tests and the replay tool).
//
// - CanShowMode(m): whether SetScreenMode(m) may succeed. Mode 0 is always possible.
// - NextKey(model, wait): first presents the model when its version changed since the
//   last present; then returns the oldest queued key text. With wait = false it never
//   blocks and returns an empty text when no key is queued; with wait = true it blocks
//   (using no CPU) until a key arrives. Keys typed while the program is busy queue up
//   and come back in the order typed.
// - A backend may end the program from inside NextKey by throwing ProgramExit (the
//   window was closed) or ScriptEnded (the headless key script is used up).
#pragma once

#include "screen/keys.h"
#include "screen/model.h"

namespace velmorance {

// Thrown to end the program with an exit status; caught by the program's entry.
struct ProgramExit {
  int status;
};

// Thrown by the headless backend when the program asks for a key after its script ended.
struct ScriptEnded {};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool CanShowMode(int mode) const = 0;
  virtual KeyText NextKey(const ScreenModel& model, bool wait) = 0;
  // Called by the program when it ends normally, with the last screen in the model.
  virtual void Finish(const ScreenModel& model) { (void)model; }
};

}  // namespace velmorance
