// The program shell: the run from start-up to its end, the key loop, the display dispatch, the
// fixed screens and the display-mode chooser. It owns the run's state and composes the
// subsystems below it: screen and store <- display <- overlay <- shell.
//
// The key loop: the console's wait presents the screen and takes a key; the key table
// (shell/key_table.h) names the key's command; the command's handler returns what happens
// next (Next: stay, redraw the display, or end the run with a status), and so does every
// screen that asks something on the way (chooser, F2 dialog, end-of-data notices). The run
// ends by returning its outcome; exceptions are left for faults, which end on the fatal path.
#pragma once

#include <optional>
#include <string>

#include "shell/run_state.h"

namespace velmorance {

struct ProgramOptions {
  std::optional<std::string> data_path;  // where to look for the year files first (--demo)
  // The folder the run started in as the user named it (velmorance DIR), which the no-data
  // screen names while the DataPath is empty; without it, the current folder's absolute path.
  std::optional<std::string> named_folder;
};

struct RunOutcome {
  int status = 0;                     // the program's exit status
  std::optional<InputEnd> input_end;  // set when the run ended because no key would come again
};

// Runs the whole program on a backend. Every end of the run comes back here: the three normal
// ends, the end of input, and the fatal path for a failure during the run.
RunOutcome RunProgram(Backend& backend, EnvLookup env, const ProgramOptions& options = {});
// The same on a run state the caller keeps (the tests look at it afterwards).
RunOutcome RunProgram(RunState& run, const ProgramOptions& options = {});

// The status of a run that ended because no key would come again: 128 + the signal's number
// for a signal, else 0.
RunOutcome EndOfInput(const InputEnd& end);

// What happens next, as a key's command or a screen that asked something says it.
struct Next {
  enum class Kind {
    Stay,    // the screen stays as it is; the loop waits for the next key
    Redraw,  // the display is drawn again (the cursor moved, the mode changed, a dialog scrolled)
    End,     // the run ends with `outcome`
  };
  Kind kind = Kind::Stay;
  RunOutcome outcome;  // with End

  Next() = default;
  Next(const InputEnd& end) : kind(Kind::End), outcome(EndOfInput(end)) {}  // NOLINT: no key will come again
  static Next Stay() { return Next(); }
  static Next Redraw() {
    Next next;
    next.kind = Kind::Redraw;
    return next;
  }
  static Next End(int status) {
    Next next;
    next.kind = Kind::End;
    next.outcome.status = status;
    return next;
  }
  bool ends() const { return kind == Kind::End; }
};

Next StartUp(RunState& run, const ProgramOptions& options);  // steps up to the first display
Next ShowTitleScreen(TextConsole& console);
Next ShowHelpScreen(RunState& run);
RunOutcome KeyLoop(RunState& run);                 // until a command or the input ends the run
Next HandleKey(RunState& run, const KeyText& key);  // the key's command, by the key table
Next Follow(RunState& run, const Next& next);        // the loop's part: a Redraw draws the display
Next MoveBy(RunState& run, int delta);               // the move, and its end-of-data notice
Next GoToFirstWeek(RunState& run);                   // Home: the data's first week (Stay there already)
Next GoToLastWeek(RunState& run);                    // End: its last week
Next AskWeekToGoTo(RunState& run);                   // G: the week of a day or a year typed
Next ReadSlots(RunState& run);                       // , and .: the readout of a plot's slots
Next ShowDisplay(RunState& run);                     // Stay, or End for a DspN no display has
Next ShowUserFileDialog(RunState& run);  // the F2 dialog; Redraw when it scrolled the plot
Next ShowClosingScreen(Screen& screen);  // ends the run with status 0
Next ChooseDisplayMode(RunState& run);

}  // namespace velmorance
