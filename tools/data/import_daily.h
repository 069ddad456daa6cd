// A daily file read into the readings of its days: a header naming the columns (date, open,
// close and volume, as a file of bars names them; high, low, Adj Close and others passed over),
// one row a day. The day's open is its opening, its close the reading at 16:00 (13:00 on an
// early close), the day's volume on that same row; the other hours are closed.
#pragma once

#include <iosfwd>

#include "tools/data/bars_reader.h"
#include "tools/data/early_closes.h"

namespace velmorance::datatool {

struct DailyOptions {
  EarlyCloses early_closes;  // the days whose close is the 13:00 reading
};

// Reads the CSV to its end, in the form of a read of bars (ReportBars reports what stops it).
// Throws std::bad_alloc when memory runs out, nothing else.
BarsRead ReadDaily(std::istream& in, const DailyOptions& options);

}  // namespace velmorance::datatool
