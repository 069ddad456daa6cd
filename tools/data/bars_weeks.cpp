// The days of import --bars in their weeks.
#include "tools/data/bars_weeks.h"

#include "store/datafiles.h"
#include "store/year_codec.h"

namespace velmorance::datatool {

// Gathers days into week patches, keyed first by the week's year and layout and then by its
// Monday, so days of one week with different layouts land in separate patches.
std::map<PairKey, PatchMap> WeeksOfDays(const std::map<Date, DayReadings>& days) {
  std::map<PairKey, PatchMap> weeks;
  for (const auto& [day, readings] : days) {
    const Date monday = MondayOf(day);
    const PairKey key{YearNumberOf(WeekYear(monday)), readings.layout};
    auto [at, made] = weeks[key].try_emplace(monday);
    // Only a new patch is filled as closed; doing it again would wipe the week's earlier days.
    if (made) at->second = ClosedPatch(readings.layout);
    NameDay(at->second, WeekdayOf(day), readings.layout);
    WeekValues& week = at->second.values;
    const LayoutInfo info = InfoForLayout(readings.layout);
    const size_t weekday = static_cast<size_t>(WeekdayOf(day) - 1);
    for (size_t s = 0; s < readings.readings.size(); ++s) {
      // With 8 prices per day, reading 3 of weekday 2 goes to 2 * 8 + 3 = 19.
      week.prices.at(weekday * static_cast<size_t>(info.PricesPerDay) + s) = readings.readings[s].value_or(0.0f);
    }
    for (size_t h = 0; h < readings.volumes.size(); ++h) {
      week.volumes.at(weekday * static_cast<size_t>(info.VolumesPerDay) + h) = readings.volumes[h];
    }
  }
  return weeks;
}

}  // namespace velmorance::datatool
