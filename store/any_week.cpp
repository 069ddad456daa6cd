// The moves of the cursor to any week at once: the first and the last week of the data, and the
// week of a date or a year, found by the WeekDates the files hold.
#include "store/store.h"

namespace velmorance {

namespace {

// A stored WeekDate without the blanks or NULs after it.
std::string Trimmed(std::string stored) {
  while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0')) stored.pop_back();
  return stored;
}

}  // namespace

bool DataStore::GoToFirstWeek() {
  const WeekCursor first{1, 1};
  if (catalogue_.N() == 0 || (cursor_.CurYear == first.CurYear && cursor_.CurWeek == first.CurWeek)) return false;
  Land(first, DateOutcome::InItsWeek);
  return true;
}

bool DataStore::GoToLastWeek() {
  if (catalogue_.N() == 0) return false;
  const WeekCursor last{catalogue_.N(), static_cast<int16_t>(catalogue_.Weeks(catalogue_.N()))};
  if (cursor_.CurYear == last.CurYear && cursor_.CurWeek == last.CurWeek) return false;
  Land(last, DateOutcome::InItsWeek);
  return true;
}

DateMove DataStore::GoToDate(Date day) {
  for (int e = 1; e <= catalogue_.N(); ++e) {
    // An entry whose last week ends before the day is passed over without reading it.
    const std::optional<Date> last = ParseWeekDate(catalogue_[e].LastDate);
    if (last && *last <= day) continue;
    const int weeks = catalogue_.Weeks(e);
    const WeeksRead read = WeeksEndingAt({static_cast<int16_t>(e), static_cast<int16_t>(weeks)}, weeks);
    for (size_t i = 0; i < read.weeks.size(); ++i) {
      const std::optional<Date> week_date = ParseWeekDate(read.weeks[i].WeekDate());
      if (!week_date || *week_date <= day) continue;
      const WeekCursor found{static_cast<int16_t>(e), static_cast<int16_t>(i + 1)};
      // The week runs from the Monday a week before its WeekDate, its weekend included.
      if (day >= *week_date - std::chrono::days{7}) return Land(found, DateOutcome::InItsWeek);
      if (e == 1 && i == 0) return Land(cursor_, DateOutcome::NoData);  // before the first week
      return Land(found, DateOutcome::AfterGap);
    }
  }
  return Land(cursor_, DateOutcome::NoData);
}

DateMove DataStore::GoToYear(int calendar_year) {
  const int year = YearNumberOf(calendar_year);
  for (int e = 1; e <= catalogue_.N(); ++e) {
    if (catalogue_[e].Year < year) continue;
    const WeekCursor first{static_cast<int16_t>(e), 1};
    if (catalogue_[e].Year == year) return Land(first, DateOutcome::InItsWeek);
    return e == 1 ? Land(cursor_, DateOutcome::NoData) : Land(first, DateOutcome::AfterGap);
  }
  return Land(cursor_, DateOutcome::NoData);
}

DateMove DataStore::GoTo(const DayAsked& asked) { return asked.day ? GoToDate(*asked.day) : GoToYear(asked.year); }

DateMove DataStore::Land(const WeekCursor& at, DateOutcome outcome) {
  DateMove move;
  move.outcome = outcome;
  if (catalogue_.N() > 0) {
    move.first_week_date = Trimmed(catalogue_[1].FirstDate);
    move.last_week_date = Trimmed(catalogue_[catalogue_.N()].LastDate);
  }
  if (outcome != DateOutcome::NoData) {
    cursor_ = at;
    // A reading from the old place must not steer the next one-year move: until the shell hands
    // back where a display's reading ended, it ended in the cursor's own entry, which every
    // display reads.
    read_entry_ = cursor_.CurYear;
  }
  return move;
}

}  // namespace velmorance
