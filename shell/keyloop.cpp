// The key loop, the moves with their end-of-data messages, and the display dispatch.
#include "display/displays.h"
#include "overlay/userfile.h"
#include "shell/shell.h"
#include "shell/texts.h"

namespace velmorance {

namespace {

void ShowBeforeFirstYear(TextConsole& con, int16_t open_year_number) {
  con.PrintLines({"", "No data for year prior to present display is in the active drive.", ""});
  if (open_year_number == 82) {
    con.PrintLines({"No data prior to May, 1982 is presently available."});
  } else {
    con.PrintLines(texts::kContactBlock);
    con.PrintLines({"", "For hourly DJIA data back to May 1982.", ""});
  }
  con.PrintLines({"Hit any key to continue."});
  con.WaitKey();
}

void ShowAfterLastYear(TextConsole& con) {
  con.PrintLines({"", "No data following the next display is in the active drive.", ""});
  con.PrintLines(texts::kContactBlock);
  con.PrintLines({"", "For hourly DJIA data up to the present time.", "", "Hit any key to continue."});
  con.WaitKey();
}

}  // namespace

void MoveAndShow(RunState& run, int delta) {
  DataStore& store = run.store;
  switch (store.Move(delta)) {
    case MoveOutcome::Moved: break;
    case MoveOutcome::BeforeFirstYear: ShowBeforeFirstYear(run.screen.console, store.ReadYear()); break;
    case MoveOutcome::AfterLastYear: ShowAfterLastYear(run.screen.console); break;
  }
  ShowDisplay(run);
}

void ShowUserFileDialog(RunState& run) {
  // A long answer, or "Redo from start", can scroll the plot up a row under the dialog; the
  // markers would then stand a row off, so the display is drawn again.
  const uint64_t scrolls = run.screen.console.scrolls();
  UserFileDialog(run.screen, run.user, run.store, run.display);
  if (run.screen.console.scrolls() != scrolls) ShowDisplay(run);
}

void HandleKey(RunState& run, const KeyText& k) {
  // The whole-text tests come first, so an extended key never matches a digit.
  if (k == "X" || k == "x") ShowClosingScreen(run.screen);
  if (k == "8") return MoveAndShow(run, -4);
  if (k == "2") return MoveAndShow(run, +4);
  if (k == "4") return MoveAndShow(run, -1);
  if (k == "6") return MoveAndShow(run, +1);
  if (k == "9") return MoveAndShow(run, -52);
  if (k == "3") return MoveAndShow(run, +52);
  if (k.size() < 2) return;
  switch (k[1]) {
    case scan::Up: return MoveAndShow(run, -4);
    case scan::Down: return MoveAndShow(run, +4);
    case scan::Left: return MoveAndShow(run, -1);
    case scan::Right: return MoveAndShow(run, +1);
    case scan::PgUp: return MoveAndShow(run, -52);
    case scan::PgDn: return MoveAndShow(run, +52);
    case scan::F1: return ChooseDisplayMode(run);
    case scan::F2: return ShowUserFileDialog(run);
    default: return;
  }
}

void KeyLoop(RunState& run) {
  // Blocks on the keyboard between keys: an idle program uses no CPU.
  for (;;) HandleKey(run, run.screen.console.NextKeyBlocking());
}

void ShowDisplay(RunState& run) {
  const DisplayKind* shown = DisplayFor(run.display.DspN);
  if (!shown) {
    run.screen.console.PrintText("DspN% not properly defined!  ABNORMAL EXIT", LineEnding::EndLine);
    throw ProgramExit{0};
  }
  // The display only reads; where its reading ended decides the next one-year move's carry.
  run.store.ReadingEndedIn(shown->draw(run.screen, run.store, run.display));
  DrawMarkers(run.screen.graphics, run.user, run.store, *shown);
}

}  // namespace velmorance
