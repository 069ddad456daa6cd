// A pair's weeks by their Monday: what import builds from CSV rows, and what a merge reads
// from the files that are there.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "store/year_dates.h"
#include "tools/data/year_pair.h"

namespace velmorance::datatool {

// Which pair of year files: the year number (82..149, YearNumberOf) and the layout.
struct PairKey {
  int year;
  char layout;  // kShortLayout or kLongLayout
  auto operator<=>(const PairKey&) const = default;
};

using WeekMap = std::map<Date, WeekValues>;  // by Monday

// The pair that runs from the first week of the map to its last, the weeks between that the
// map does not hold as weeks without trading, each week with its WeekDate.
YearPair PairOfWeeks(const PairKey& key, const WeekMap& weeks);

// The weeks of a pair read from its files, by the Monday before each WeekDate. nullopt, with
// the reason (naming volume_file and the week), when a WeekDate cannot be read, is no Monday
// or does not come seven days after the one before.
std::optional<WeekMap> WeeksOfPair(const YearPair& pair, const std::string& volume_file, std::string* why);

}  // namespace velmorance::datatool
