// The days that import --bars read, as the weeks of the pairs of year files they belong to.
#pragma once

#include <map>

#include "store/year_dates.h"
#include "tools/data/bars_clock.h"
#include "tools/data/week_map.h"

namespace velmorance::datatool {

// Each day in its week (a week belongs to the year of its Thursday) and its layout's pair, named
// whole: a closed hour's reading is 0, as are the days and hours without bars (not named);
// volume h of a day is the volume that the row of reading h + 1 holds.
std::map<PairKey, PatchMap> WeeksOfDays(const std::map<Date, DayReadings>& days);

}  // namespace velmorance::datatool
