// Which column of an intraday bars CSV holds what, from its header: the names matched in any
// case, blanks, quotes and angle brackets dropped (ColumnName), under the names vendors give
// them (o, c, vol, v, <DATE>, <TIME>, ...); columns the readings do not use (high, low,
// Adj Close, Trades, ...) are passed over.
#pragma once

#include <optional>
#include <string>

#include "tools/data/csv_reader.h"

namespace velmorance::datatool {

inline constexpr const char* kBarsColumns =
    "timestamp (or datetime, or date and time), open, close and volume";

struct BarsColumns {
  // timestamp, datetime or date time; a date column without a time column holds timestamps too,
  // and so may a time column without a date column (time_alone).
  std::optional<size_t> timestamp;
  bool time_alone = false;
  std::optional<size_t> date, time;  // when there is no timestamp column
  size_t open = 0, close = 0;
  std::optional<size_t> volume;      // none: every volume is 0
  size_t fields = 0;                 // in the header, and so in every row
};

// The columns of header; nullopt, with why, when it does not name those the readings need or
// names one twice.
std::optional<BarsColumns> ReadBarsHeader(const CsvRecord& header, std::string* why);

}  // namespace velmorance::datatool
