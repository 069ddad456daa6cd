// The key loop, the commands of its keys with their end-of-data notices, and the display
// dispatch.
#include <chrono>
#include <optional>

#include "display/displays.h"
#include "overlay/userfile.h"
#include "shell/key_table.h"
#include "shell/shell.h"
#include "shell/texts.h"
#include "store/year_dates.h"

namespace velmorance {

namespace {

// The notices end with a key wait; after it the display is drawn again.
Next AfterKey(TextConsole& con) {
  const Answer<char> key = con.WaitKey();
  if (key.ended()) return key.end();
  return Next::Redraw();
}

Next ShowBeforeFirstYear(TextConsole& con, int16_t read_year) {
  con.PrintLines({"", "No data for year prior to present display is in the active drive.", ""});
  if (read_year == 82) {
    con.PrintLines({"No data prior to May, 1982 is presently available."});
  } else {
    con.PrintLines(texts::kContactBlock);
    con.PrintLines({"", "For hourly DJIA data back to May 1982.", ""});
  }
  con.PrintLines({"Hit any key to continue."});
  return AfterKey(con);
}

Next ShowAfterLastYear(TextConsole& con) {
  con.PrintLines({"", "No data following the next display is in the active drive.", ""});
  con.PrintLines(texts::kContactBlock);
  con.PrintLines({"", "For hourly DJIA data up to the present time.", "", "Hit any key to continue."});
  return AfterKey(con);
}

// Names the display on the screen to a backend that keeps its name: its letter, its week, and
// the user file laid over the plots while one is open (it stays open in the listing too).
void NameDisplay(RunState& run, const DisplayKind& shown) {
  if (!run.screen.backend.NamesDisplays()) return;
  // The week's WeekDate is the Monday after it.
  const WeeksRead week = run.store.WeeksEndingAt(run.store.Cursor(), 1);
  const std::optional<Date> after = week.weeks.empty() ? std::nullopt : ParseWeekDate(week.weeks.back().WeekDate());
  if (!after) return;
  DisplayName name{shown.chooser_key, IsoDate(*after - std::chrono::days{7}), std::nullopt};
  if (const UserFileState& user = run.user; user.UserFileOpen) {
    name.user_file = UserFileAnswers{user.typed_name, CalendarYearOf(user.AlignmentYear),
                                     user.Kind == UserFileKind::Daily ? 'D' : 'W'};
  }
  run.screen.backend.DisplayShown(name);
}

}  // namespace

Next MoveBy(RunState& run, int delta) {
  DataStore& store = run.store;
  switch (store.Move(delta)) {
    case MoveOutcome::Moved: break;
    case MoveOutcome::BeforeFirstYear: return ShowBeforeFirstYear(run.screen.console, store.ReadYear());
    case MoveOutcome::AfterLastYear: return ShowAfterLastYear(run.screen.console);
  }
  return Next::Redraw();
}

Next ShowUserFileDialog(RunState& run) {
  // A long answer, or "Redo from start", can scroll the plot up a row under the dialog; the
  // markers would then stand a row off, so the display is drawn again.
  const uint64_t scrolls = run.screen.console.scrolls();
  const Answer<Done> done = UserFileDialog(run.screen, run.user, run.store, run.display);
  if (done.ended()) return done.end();
  if (run.screen.console.scrolls() != scrolls) return Next::Redraw();
  // The display stays, with the user file opened, closed or replaced over it.
  if (const DisplayKind* shown = DisplayFor(run.display.DspN)) NameDisplay(run, *shown);
  return Next::Stay();
}

Next HandleKey(RunState& run, const KeyText& key) {
  const KeyBinding* binding = BindingFor(key);
  if (binding == nullptr) return Next::Stay();  // a key without meaning changes nothing
  switch (binding->command) {
    case Command::Exit: return ShowClosingScreen(run.screen);
    case Command::MoveWeeks: return MoveBy(run, binding->steps);
    case Command::FirstWeek: return GoToFirstWeek(run);
    case Command::LastWeek: return GoToLastWeek(run);
    case Command::GoToDate: return AskWeekToGoTo(run);
    case Command::ReadSlot: return ReadSlots(run);
    case Command::ChooseDisplay: return ChooseDisplayMode(run);
    case Command::UserFile: return ShowUserFileDialog(run);
  }
  return Next::Stay();
}

Next Follow(RunState& run, const Next& next) {
  return next.kind == Next::Kind::Redraw ? ShowDisplay(run) : next;
}

RunOutcome KeyLoop(RunState& run) {
  // Each wait presents the screen the last key left, then blocks on the keyboard: an idle
  // program uses no CPU.
  for (;;) {
    const Answer<KeyText> key = run.screen.console.NextKeyBlocking();
    const Next next = key.ended() ? Next(key.end()) : Follow(run, HandleKey(run, *key));
    if (next.ends()) return next.outcome;
  }
}

Next ShowDisplay(RunState& run) {
  const DisplayKind* shown = DisplayFor(run.display.DspN);
  if (!shown) {
    run.screen.console.PrintText("DspN% not properly defined!  ABNORMAL EXIT", LineEnding::EndLine);
    return Next::End(0);
  }
  // The display only reads; where its reading ended decides the next one-year move's carry.
  run.store.ReadingEndedIn(shown->draw(run.screen, run.store, run.display));
  DrawMarkers(run.screen.graphics, run.user, run.store, *shown);
  NameDisplay(run, *shown);
  return Next::Stay();
}

}  // namespace velmorance
