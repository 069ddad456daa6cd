// The days of import --bars in their weeks.
#include "tools/data/bars_weeks.h"

#include "store/datafiles.h"
#include "store/year_codec.h"

namespace velmorance::datatool {

// Regroups single days into weeks, first by year and layout pair and then by Monday. Each day's
// values go into the stretch of the week's flat arrays that its weekday owns.
std::map<PairKey, WeekMap> WeeksOfDays(const std::map<Date, DayReadings>& days) {
  std::map<PairKey, WeekMap> weeks;
  for (const auto& [day, readings] : days) {
    const Date monday = MondayOf(day);
    const PairKey key{YearNumberOf(WeekYear(monday)), readings.layout};
    auto [at, made] = weeks[key].try_emplace(monday);
    WeekValues& week = at->second;
    // Only a week just made is filled in as closed; doing it for every day would wipe the days
    // copied before.
    if (made) week = ClosedWeek(readings.layout);
    const LayoutInfo info = InfoForLayout(readings.layout);
    // Monday counts as 0, so with 7 prices a day Wednesday's start at index 14.
    const size_t weekday = static_cast<size_t>(WeekdayOf(day) - 1);
    for (size_t s = 0; s < readings.readings.size(); ++s) {
      week.prices.at(weekday * static_cast<size_t>(info.PricesPerDay) + s) = readings.readings[s].value_or(0.0f);
    }
    for (size_t h = 0; h < readings.volumes.size(); ++h) {
      week.volumes.at(weekday * static_cast<size_t>(info.VolumesPerDay) + h) = readings.volumes[h];
    }
  }
  return weeks;
}

}  // namespace velmorance::datatool
