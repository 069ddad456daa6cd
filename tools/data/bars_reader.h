// Intraday bars read from a CSV into the readings of each New York trading day: a header
// naming the columns (bars_header.h), one bar a row, its timestamp in any of the forms of
// bars_time.h, placed on the slot clock of bars_clock.h. Rows that cannot be placed are
// listed by line; nothing of a file with such rows is meant to be written.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/data/bars_clock.h"
#include "store/year_dates.h"
#include "tools/data/early_closes.h"
#include "tools/data/refusal_list.h"

namespace velmorance::datatool {

struct BarsOptions {
  std::string zone = "America/New_York";  // --tz: the zone of times written without an offset
  bool bar_end = false;                   // --bar-end: bars are stamped with their end
  bool as_stamped = false;                // --as-stamped: no check of the stamping
  EarlyCloses early_closes;               // the exchange's, with --early-close and --no-early-close
};

// Why the file cannot be read at all.
struct BarsFailure {
  int line = 0;            // the line it is about, 0 for none
  std::string detail;      // "NAME:LINE: detail", when there is a line
  std::string summary;     // "velmorance-data: NAME: summary; nothing written"
  bool names_file = true;  // false: "velmorance-data: summary; nothing written" (the --tz zone)
};

struct BarsRead {
  std::map<Date, DayReadings> days;  // the days with a reading; the others are closed
  std::vector<std::string> notes;    // what the user should know of a good read
  RefusalList refused;
  std::optional<BarsFailure> failure;

  bool ok() const { return !failure && refused.empty(); }
};

// Reads the CSV to its end. Throws std::bad_alloc when memory runs out, nothing else.
BarsRead ReadBars(std::istream& in, const BarsOptions& options);

// What stops a read that is not ok, in the data tool's form: the failure, or each refused row
// as "NAME:LINE: why" (the first ones, then a count) and the summary line.
void ReportBars(const BarsRead& read, const std::string& csv_name, std::ostream& err);

}  // namespace velmorance::datatool
