// A pair's weeks by their Monday: what import builds from CSV rows, and what a merge reads
// from the files that are there.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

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

// What an import holds for one week: its values, and which of them its input names. A new
// file takes the values as they are (0 where nothing is named); a merge writes only the named
// ones into the week that is there.
struct WeekPatch {
  WeekValues values;
  std::vector<bool> price_named, volume_named;  // beside values.prices and values.volumes
};
using PatchMap = std::map<Date, WeekPatch>;  // by Monday

// A week without trading in which nothing is named.
WeekPatch ClosedPatch(char layout);
// Names every value of day weekday (1 Monday .. 5 Friday): the input holds that day whole.
void NameDay(WeekPatch& patch, int weekday, char layout);
// The values of the patches, as a new file holds them.
WeekMap ValuesOf(const PatchMap& patches);

// The pair that runs from the first week of the map to its last, the weeks between that the
// map does not hold as weeks without trading, each week with its WeekDate.
YearPair PairOfWeeks(const PairKey& key, const WeekMap& weeks);

// The weeks of a pair read from its files, by the Monday before each WeekDate. nullopt, with
// the reason (naming volume_file and the week), when a WeekDate cannot be read, is no Monday
// or does not come seven days after the one before.
std::optional<WeekMap> WeeksOfPair(const YearPair& pair, const std::string& volume_file, std::string* why);

}  // namespace velmorance::datatool
