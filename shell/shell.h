// The program shell: the run from start-up to its end, the key loop, the display dispatch, the
// fixed screens and the display-mode chooser. It owns the run's state and composes the
// subsystems below it: screen <- store <- display <- overlay <- shell.
#pragma once

#include <optional>
#include <string>

#include "shell/run_state.h"

namespace velmorance {

struct ProgramOptions {
  std::optional<std::string> data_path;  // where to look for the year files first (--demo)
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

// Thrown to end the program with an exit status; caught by RunProgram.
struct ProgramExit {
  int status;
};

void StartUp(RunState& run, const ProgramOptions& options);  // steps up to the first display
void ShowTitleScreen(TextConsole& console);
void ShowHelpScreen(RunState& run);
[[noreturn]] void KeyLoop(RunState& run);
void HandleKey(RunState& run, const KeyText& key);  // one round of the key loop
void MoveAndShow(RunState& run, int delta);           // MoveWeeks, its end-of-data message, the redraw
void ShowDisplay(RunState& run);
void ShowUserFileDialog(RunState& run);  // the F2 dialog, and a redraw when it scrolled the plot
[[noreturn]] void ShowClosingScreen(Screen& screen);
void ChooseDisplayMode(RunState& run);

}  // namespace velmorance
