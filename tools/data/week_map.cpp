// A pair's weeks by their Monday.
#include "tools/data/week_map.h"

#include "store/datafiles.h"
#include "store/year_codec.h"
#include "tools/data/info_checks.h"

namespace velmorance::datatool {

using std::chrono::days;

// Converts between weeks keyed by their Monday and the unbroken run of weeks that a pair holds.
// ClosedPatch and NameDay prepare patches, ValuesOf strips their flags, and PairOfWeeks lays the
// weeks out in order and dates them. WeeksOfPair goes the other way. Both directions rely on a
// WeekDate being seven days after the Monday used as key.
WeekPatch ClosedPatch(char layout) {
  WeekPatch patch{ClosedWeek(layout), {}, {}};
  patch.price_named.assign(patch.values.prices.size(), false);
  patch.volume_named.assign(patch.values.volumes.size(), false);
  return patch;
}

void NameDay(WeekPatch& patch, int weekday, char layout) {
  const LayoutInfo info = InfoForLayout(layout);
  // Days count from 0 here: with 10 prices a day, weekday 3 would name prices 20 to 29. A weekday
  // outside the week makes at() throw.
  const auto day = static_cast<size_t>(weekday - 1);
  for (size_t s = 0; s < static_cast<size_t>(info.PricesPerDay); ++s) {
    patch.price_named.at(day * static_cast<size_t>(info.PricesPerDay) + s) = true;
  }
  for (size_t h = 0; h < static_cast<size_t>(info.VolumesPerDay); ++h) {
    patch.volume_named.at(day * static_cast<size_t>(info.VolumesPerDay) + h) = true;
  }
}

WeekMap ValuesOf(const PatchMap& patches) {
  WeekMap weeks;
  for (const auto& [monday, patch] : patches) weeks.emplace(monday, patch.values);
  return weeks;
}

YearPair PairOfWeeks(const PairKey& key, const WeekMap& weeks) {
  YearPair pair{key.year, key.layout, {}};
  // An empty map has no first or last week to read.
  if (weeks.empty()) return pair;
  const Date first = weeks.begin()->first, last = weeks.rbegin()->first;
  // The steps start at the first key, so every key must lie whole weeks after it to be found. Keys
  // of 6 and 20 January give three weeks, the 13th closed.
  for (Date monday = first; monday <= last; monday += days{7}) {
    const auto found = weeks.find(monday);
    WeekValues week = found != weeks.end() ? found->second : ClosedWeek(key.layout);
    week.week_date = WeekDateText(monday + days{7});
    pair.weeks.push_back(std::move(week));
  }
  return pair;
}

std::optional<WeekMap> WeeksOfPair(const YearPair& pair, const std::string& volume_file, std::string* why) {
  WeekMap weeks;
  std::optional<Date> previous;
  for (size_t w = 0; w < pair.weeks.size(); ++w) {
    std::optional<Date> date;
    const int week = static_cast<int>(w) + 1;
    const std::vector<std::string> findings = WeekDateFindings(pair.weeks[w].week_date, week, previous, &date);
    // Only the first finding is reported, and date is read only when there is none.
    if (!findings.empty()) {
      *why = volume_file + ": record " + std::to_string(week) + " (week " + std::to_string(week) + "): " + findings[0];
      return std::nullopt;
    }
    previous = date;
    weeks.emplace(*date - days{7}, pair.weeks[w]);
  }
  return weeks;
}

}  // namespace velmorance::datatool
