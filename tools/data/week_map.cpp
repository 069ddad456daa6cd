// A pair's weeks by their Monday.
#include "tools/data/week_map.h"

#include "store/year_codec.h"
#include "tools/data/info_checks.h"

namespace velmorance::datatool {

using std::chrono::days;

// Converts between weeks keyed by their Monday and the unbroken run of weeks a pair stores, in
// which each week carries the Monday after it as its WeekDate. PairOfWeeks fills the gaps and
// writes the dates; WeeksOfPair checks the dates and takes the seven days off again.
YearPair PairOfWeeks(const PairKey& key, const WeekMap& weeks) {
  YearPair pair{key.year, key.layout, {}};
  if (weeks.empty()) return pair;
  const Date first = weeks.begin()->first, last = weeks.rbegin()->first;
  for (Date monday = first; monday <= last; monday += days{7}) {
    const auto found = weeks.find(monday);
    // Mondays 4 and 18 March give three weeks, that of 11 March closed.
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
    if (!findings.empty()) {
      *why = volume_file + ": record " + std::to_string(week) + " (week " + std::to_string(week) + "): " + findings[0];
      return std::nullopt;
    }
    previous = date;
    // No findings means the date was read, so *date holds a value.
    weeks.emplace(*date - days{7}, pair.weeks[w]);
  }
  return weeks;
}

}  // namespace velmorance::datatool
