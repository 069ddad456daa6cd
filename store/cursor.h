// The WeekCursor, its moves across catalogue entries, and the one open pair of data files.
#pragma once

#include <cstdint>
#include <string>

#include "store/catalogue.h"
#include "store/datafiles.h"

namespace velmorance {

struct WeekCursor {
  int16_t CurYear = 0;  // catalogue index 1..N
  int16_t CurWeek = 0;  // 1..Weeks of entry CurYear
};

struct OpenPair {
  int16_t OpenYear = 0;  // catalogue index of the open pair, 0 when none is open
  RecordFile price;
  RecordFile volume;
  // The pair open before this one, left open: a plot that reaches into the year before goes
  // from one pair to the other and back on every redraw, and takes this pair up again, without
  // opening its files, while their names still lead to the same unchanged files.
  RecordFile kept_price;
  RecordFile kept_volume;
};

// What a move did. At either end of the data the cursor stands on the first or the last week,
// and the caller shows the end-of-data message before it redraws.
enum class MoveOutcome { Moved, BeforeFirstYear, AfterLastYear };

// Moves the cursor by delta weeks (-52, -4, -1, +1, +4 or +52), carrying the move into the
// entry before or after. open_year_number is the Year of the entry the last display's reading
// ended in (DataStore::ReadYear): a one-year move passes wholly through a short part of 1985,
// and that year tells which part.
MoveOutcome MoveWeeks(WeekCursor& cursor, const YearCatalogue& catalogue, int16_t open_year_number, int delta);
// The carries; target_week is CurWeek + delta, kept wide so no week count can overflow it.
MoveOutcome StepBackAcrossYear(WeekCursor& cursor, const YearCatalogue& catalogue, int16_t open_year_number,
                               int target_week);
MoveOutcome StepForwardAcrossYear(WeekCursor& cursor, const YearCatalogue& catalogue, int16_t open_year_number,
                                  int target_week);

// Opens the pair of the cursor's entry (one pair in force at a time, never half a pair; the
// pair it replaces is kept). Throws StoreError naming the file that cannot be opened.
void OpenCurrentYear(OpenPair& open, const YearCatalogue& catalogue, const WeekCursor& cursor,
                     const std::string& data_path, const HostPaths& host);
// Closes the pair and the one kept: nothing is open afterwards.
void CloseAll(OpenPair& open);

}  // namespace velmorance
