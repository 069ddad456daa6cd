// A merge of what an import holds into the weeks of the files that are there: only the values
// the input names are written, every other value stays.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/year_dates.h"
#include "tools/data/week_map.h"

namespace velmorance::datatool {

// What a merge did to the readings (the DJIA values; each volume goes with its reading).
struct MergeCounts {
  long long replaced = 0;   // a stored reading written over with a reading
  long long added = 0;      // a reading where none was stored
  long long emptied = 0;    // a stored reading that becomes empty (a closed hour)
  long long days_kept = 0;  // days of the input passed over because they hold readings
  std::map<Date, std::vector<int>> emptied_at;  // the minutes of those that become empty, by day
};

// Writes the values that patch names into week (the week of Monday monday that is there, in
// layout). only_empty_days: a day of the patch is written only where week holds nothing on
// that day; the other days are counted as kept.
void MergeWeek(const WeekPatch& patch, Date monday, char layout, bool only_empty_days, WeekValues& week,
               MergeCounts& counts);

// "merged: 1 reading replaced, 0 new; no stored reading becomes empty", the readings that
// become empty by day and time where they fall on a few days, and the days kept.
std::string MergeSummary(const MergeCounts& counts, bool only_empty_days);

}  // namespace velmorance::datatool
