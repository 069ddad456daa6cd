// Start-up sequence and the program's one entry point, with its three normal ends
// (exit status 0), the end of input, and the fatal path (exit status 1).
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "shell/shell.h"
#include "shell/year_choice.h"
#include "store/hostpath.h"

namespace velmorance {

namespace {

// The absolute path of the current folder; empty should the system not tell it.
std::string CurrentFolder() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

}  // namespace

Next StartUp(RunState& run, const ProgramOptions& options) {
  DataStore& store = run.store;
  run.screen.graphics.SetScreenMode(ScreenMode::Text);
  std::string data_path = options.data_path.value_or("");
  const std::string named_folder = options.named_folder ? *options.named_folder : CurrentFolder();
  run.user.UserFileOpen = false;
  if (const Next title = ShowTitleScreen(run.screen.console); title.ends()) return title;
  for (;;) {
    store.Rescan(data_path);
    const Answer<StartChoice> choice = SelectStartYear(run.screen.console, store.Catalogue(), data_path, named_folder);
    if (choice.ended()) return choice.end();
    if (choice->kind == StartChoice::Kind::ExitChosen) return Next::End(0);
    if (choice->kind == StartChoice::Kind::YearChosen) {
      store.StartAt(choice->entry);
      return ShowHelpScreen(run);
    }
  }
}

RunOutcome EndOfInput(const InputEnd& end) {
  switch (end.why) {
    case InputEnd::Why::Signal: return {128 + end.signal, end};
    case InputEnd::Why::WindowClosed:
    case InputEnd::Why::ScriptUsedUp:
    case InputEnd::Why::Quit: break;
  }
  return {0, end};
}

namespace {

// A failure the program cannot go on from: one line naming it, then a key wait, exit status 1.
RunOutcome ShowFatal(Screen& screen, const std::string& message) {
  try {
    const std::string line = message.substr(0, message.find('\n'));
    screen.backend.ReportFailure(line);
    if (screen.graphics.InGraphicsMode()) screen.graphics.ResetViewport();
    screen.graphics.SetScreenMode(ScreenMode::Text);
    screen.console.ClearScreen();
    // The message names files in the host's spelling; the screen shows their characters.
    std::string shown = ScreenSpelling(line);
    if (shown.size() > 80) shown.resize(80);
    screen.console.PrintText(shown, LineEnding::EndLine);
    screen.console.PrintText("Hit any key to return to system", LineEnding::EndLine);
    if (const Answer<char> key = screen.console.WaitKey(); key.ended()) {
      RunOutcome out = EndOfInput(key.end());
      if (out.status == 0) out.status = 1;  // a closed window still ends as a failure
      return out;
    }
  } catch (...) {
    // Nothing more can be shown; the status still says the run failed.
  }
  return {1, std::nullopt};
}

}  // namespace

RunOutcome RunProgram(Backend& backend, EnvLookup env, const ProgramOptions& options) {
  RunState run(backend, std::move(env));
  return RunProgram(run, options);
}

RunOutcome RunProgram(RunState& run, const ProgramOptions& options) {
  RunOutcome outcome;
  try {
    const Next first = Follow(run, StartUp(run, options));
    outcome = first.ends() ? first.outcome : KeyLoop(run);
  } catch (const StoreError& e) {
    outcome = ShowFatal(run.screen, e.what());
  } catch (const std::bad_alloc&) {
    outcome = ShowFatal(run.screen, "Out of memory");
  } catch (const std::exception& e) {
    outcome = ShowFatal(run.screen, std::string("Internal error: ") + e.what());
  }
  run.screen.backend.Finish(run.screen.model);
  return outcome;
}

}  // namespace velmorance
