// The data store: the year files on the DataPath, the catalogue of the years found there, the
// WeekCursor that says which week is shown, and the files open for reading. It reads data files
// and never writes one; it never talks to the user: a move reports what it did and the caller
// shows the message and redraws; a file
// that cannot be read raises StoreError, which the program turns into its fatal path.
//
// The displays only ask: WeeksEndingAt is const and leaves the cursor alone. The cursor changes
// through the moves, and the entry a display's reading ended in is handed back by the shell
// (ReadingEndedIn), since a one-year move through 1985 tests that entry's year.
#pragma once

#include <string>

#include "store/catalogue.h"
#include "store/cursor.h"
#include "store/datafiles.h"
#include "store/hostpath.h"
#include "store/weeks.h"
#include "store/year_dates.h"

namespace velmorance {

// Where a move to a date or a year ended.
enum class DateOutcome {
  InItsWeek,  // the week that holds the day (the year's first week)
  AfterGap,   // the day lies in a gap between the files: the first week after it
  NoData,     // the day lies before or after the data: the cursor did not move
};
struct DateMove {
  DateOutcome outcome = DateOutcome::NoData;
  // The WeekDates of the data's first and last weeks, "MM-DD-YY" as stored (for the message
  // that says where the data runs); empty when the DataPath holds no year.
  std::string first_week_date, last_week_date;
};

class DataStore {
 public:
  explicit DataStore(EnvLookup env) : host_(std::move(env)) {}

  // Scans `data_path` afresh: a new catalogue, nothing of it open or read, no week chosen yet.
  void Rescan(std::string data_path);
  // The cursor on the last week of catalogue entry `entry` (1..N), as at the start of a run.
  void StartAt(int16_t entry);

  // As the user wrote it, in DOS or host form and the host's spelling (a typed path is spelled so
  // before it comes here), ending in its separator when not empty.
  const std::string& DataPath() const { return data_path_; }
  const HostPaths& Host() const { return host_; }
  const YearCatalogue& Catalogue() const { return catalogue_; }
  const WeekCursor& Cursor() const { return cursor_; }

  // The `count` weeks that end with the week at `at`: one pass per catalogue entry, newest
  // first, each pass one read of each file. The walk goes on to the entry before only while
  // that entry holds the same year (the two parts of 1985) or the year before; after a gap
  // the oldest positions stay empty. Throws StoreError for a file that cannot be read.
  WeeksRead WeeksEndingAt(const WeekCursor& at, int count) const;

  // The shell's hand-over after a display: where its reading ended.
  void ReadingEndedIn(int16_t entry) { read_entry_ = entry; }
  // That entry (0 before the first display), and its Year (0 then too).
  int16_t ReadEntry() const { return read_entry_; }
  int16_t ReadYear() const {
    return read_entry_ >= 1 && read_entry_ <= catalogue_.N() ? catalogue_[read_entry_].Year : 0;
  }

  // One of the six moves of the cursor, its carry tested by ReadYear.
  MoveOutcome Move(int delta) { return MoveWeeks(cursor_, catalogue_, ReadYear(), delta); }

  // The first and the last week of the data; false when the cursor stands there already.
  bool GoToFirstWeek();
  bool GoToLastWeek();
  // The week that shows `day`: the one with the smallest stored WeekDate after it (a weekday
  // lies in its own week, a Saturday or Sunday in the week just ended). Where no week holds the
  // day the cursor goes to the first week after a gap, or stays where it is outside the data.
  DateMove GoToDate(Date day);
  // The first week of a calendar year (1987); a year missing between two others: the first
  // week after the gap.
  DateMove GoToYear(int calendar_year);
  // GoToDate or GoToYear, as the day was named.
  DateMove GoTo(const DayAsked& asked);

 private:
  DateMove Land(const WeekCursor& at, DateOutcome outcome);

  std::string data_path_;
  HostPaths host_;
  YearCatalogue catalogue_;
  WeekCursor cursor_;
  // The entry the last display's reading ended in: a plot reads back into earlier entries, and
  // the next one-year move tests this entry's year (see MoveWeeks).
  int16_t read_entry_ = 0;
  // The pair last read and the one before it, kept open between queries. A cache only: what a
  // query answers depends on the cursor asked about and the files, never on what is open, so
  // the query stays const. It spares a redraw the opens of its pairs (a 52-week plot reaching
  // into the year before goes from one pair to the other on every redraw), and OpenCurrentYear
  // takes a kept pair up again only while its names lead to the same unchanged files. A rescan
  // closes it: a pair of the old catalogue never answers for an entry of the new one.
  mutable OpenPair open_;
};

}  // namespace velmorance
