// The moves to any week at once: Home and End (the first and last week of the data), and G,
// which asks for a day or a year in the rows below the display (where the F2 dialog asks on a
// plot; on the listing its last three rows, drawn again afterwards).
#include <optional>
#include <string>

#include "overlay/userfile.h"
#include "shell/shell.h"

namespace velmorance {

namespace {

constexpr std::string_view kAskDay = "Go to the week of (YYYY-MM-DD, MM-DD-YY, MM-DD-YYYY or a year): ";

// The day or year as the notices name it: a day in the ISO form, whatever form it was typed in.
std::string DayNamed(const DayAsked& asked) {
  return asked.day ? IsoDate(*asked.day) : std::to_string(asked.year);
}

// A stored WeekDate moved by `days`, as a WeekDate is written; the stored text where it cannot be read.
std::string WeekDateMoved(const std::string& week_date, int days) {
  const std::optional<Date> d = ParseWeekDate(week_date);
  return d ? WeekDateText(*d + std::chrono::days{days}) : week_date;
}

// Where the data runs: from the Monday of its first week to the Friday of its last.
std::string DataRuns(const DateMove& move) {
  return "the data runs from " + WeekDateMoved(move.first_week_date, -7) + " to " +
         WeekDateMoved(move.last_week_date, -3) + ".";
}

// The screen as it was before the question: the footer put back on a plot, the whole display
// drawn again where the question scrolled it or where the display has no footer to put back.
Next PutBack(RunState& run, uint64_t scrolls_before) {
  TextConsole& t = run.screen.console;
  const DisplayKind* shown = DisplayFor(run.display.DspN);
  if (t.scrolls() != scrolls_before || !shown || !shown->footer) return Next::Redraw();
  RestoreFooter(t, run.display);
  return Next::Stay();
}

// A notice below the answer, then a key wait.
Answer<char> Notice(TextConsole& t, const std::string& text) {
  t.PrintText(text, LineEnding::EndLine);
  t.PrintText("Hit any key to continue.", LineEnding::EndLine);
  return t.WaitKey();
}

}  // namespace

Next GoToFirstWeek(RunState& run) { return run.store.GoToFirstWeek() ? Next::Redraw() : Next::Stay(); }

Next GoToLastWeek(RunState& run) { return run.store.GoToLastWeek() ? Next::Redraw() : Next::Stay(); }

Next AskWeekToGoTo(RunState& run) {
  TextConsole& t = run.screen.console;
  const uint64_t scrolls = t.scrolls();
  for (;;) {
    ClearPromptRows(t);
    const Answer<std::optional<std::string>> typed = t.ReadLineOrEscape(kAskDay);
    if (typed.ended()) return typed.end();
    if (!*typed || (*typed)->find_first_not_of(' ') == std::string::npos) return PutBack(run, scrolls);
    const std::optional<DayAsked> asked = ParseDayAsked(**typed);
    if (!asked) {
      const Answer<char> key = Notice(t, "Not a day or a year: " + **typed + ".");
      if (key.ended()) return key.end();
      continue;  // asked again
    }
    const DateMove move = run.store.GoTo(*asked);
    switch (move.outcome) {
      case DateOutcome::InItsWeek: return Next::Redraw();
      case DateOutcome::AfterGap: {
        const Answer<char> key = Notice(t, "No data for " + DayNamed(*asked) + ": the first week after it is shown.");
        if (key.ended()) return key.end();
        return Next::Redraw();
      }
      case DateOutcome::NoData: {
        const Answer<char> key = Notice(t, "No data for " + DayNamed(*asked) + ": " + DataRuns(move));
        if (key.ended()) return key.end();
        return PutBack(run, scrolls);
      }
    }
    return Next::Redraw();
  }
}

}  // namespace velmorance
