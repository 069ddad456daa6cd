// velmorance-data import: the CSV form of export back into year files.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "store/hostpath.h"
#include "tools/data/bars_reader.h"
#include "tools/data/import_daily.h"

namespace velmorance::datatool {

struct ImportRequest {
  std::string csv;  // a file name, or "-" for standard input
  std::string dir;  // created when missing
  bool force = false;          // replace year files that are there, with only the CSV's weeks
  bool merge = false;          // put what the CSV holds into the year files that are there
  bool keep_findings = false;  // import values that info reports as findings
  // --bars: the CSV holds intraday bars (bars_reader.h), not the rows that export writes.
  std::optional<BarsOptions> bars;
  // --daily: the CSV holds one row a day (import_daily.h); a merge fills only days without readings.
  std::optional<DailyOptions> daily;
  bool dry_run = false;  // --dry-run: everything but the writing
};

// Reads the CSV record by record; when every row has its place, writes one pair of year files
// for each year and layout it holds. With merge, only what the CSV names is written into the
// files that are there: from the rows of export's form each slot a row names (a field that is
// empty keeps the stored value), from bars each day they hold within the trading hours whole,
// from a daily file each day that holds no readings yet. The notes of a read of bars or of a
// daily file go to out as "NAME: note".
// Reports on out and err; returns the exit status (0, or 1 when the CSV cannot be read, a row
// cannot be placed or holds a finding, a file would be overwritten without force or merge, or
// the writing fails; nothing is written then).
// Throws std::bad_alloc when memory runs out.
int RunImport(const ImportRequest& request, const HostPaths& host, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace velmorance::datatool
