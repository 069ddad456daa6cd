// The checks of velmorance-data info: what in the year files the program would read wrongly,
// or not at all, and what is worth knowing besides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/hostpath.h"
#include "store/year_dates.h"

namespace velmorance::datatool {

struct Remark {
  enum class Kind { Finding, Note };
  Kind kind;
  std::string file;  // the host file (or directory) it is about
  int record = 0;    // record number in that file, 0 when it is about the whole file
  int week = 0;      // week of the pair, 0 when it is about no week
  std::string text;
};

// The findings about the WeekDate of week `week` of a pair (from 1), the week before's read as
// previous: it cannot be read, is no Monday, or does not come seven days after previous.
// *date is the date when it can be read.
std::vector<std::string> WeekDateFindings(const std::string& stored, int week, std::optional<Date> previous,
                                          std::optional<Date>* date);

// Findings: a data file without its partner, a WeekCount below 1 or beyond the records a file
// holds, a file size that is no multiple of the record length, records past WeekCount,
// WeekDates that cannot be read, are no Monday or do not step by seven days, values that are
// not finite or are negative. Notes: days and hours without trading, bytes after WeekCount in
// record 1 that are not zero, names of year files that the program never looks for.
// Throws StoreError when a file that opens cannot be read.
std::vector<Remark> CheckDataPath(const std::string& data_path, const std::string& folder, const HostPaths& host);

}  // namespace velmorance::datatool
