// Merging an import into the weeks that are there.
#include "tools/data/import_merge.h"

#include <bit>
#include <cstdint>

#include "store/datafiles.h"
#include "tools/data/plural.h"

namespace velmorance::datatool {

namespace {

using std::chrono::days;

// The days whose emptied readings the summary lists one by one; more are given as a span.
constexpr size_t kMostDaysListed = 4;

// Tests the bits, not the value: -0.0f equals zero but has its sign bit set, so it counts as held.
bool Holds(float value) { return std::bit_cast<uint32_t>(value) != 0; }  // all zero bytes: closed

// A stored volume alone is enough to make the day count as held. Values lie day after day: with 7
// prices a day, slot index 3 of day index 2 is at 2 * 7 + 3 = 17.
bool DayHoldsAny(const WeekValues& week, const LayoutInfo& info, size_t day) {
  for (size_t s = 0; s < static_cast<size_t>(info.PricesPerDay); ++s) {
    if (Holds(week.prices[day * static_cast<size_t>(info.PricesPerDay) + s])) return true;
  }
  for (size_t h = 0; h < static_cast<size_t>(info.VolumesPerDay); ++h) {
    if (Holds(week.volumes[day * static_cast<size_t>(info.VolumesPerDay) + h])) return true;
  }
  return false;
}

// Asks whether the patch mentions the day, not whether it brings a value: a named slot may be
// empty.
bool DayNamed(const WeekPatch& patch, const LayoutInfo& info, size_t day) {
  for (size_t s = 0; s < static_cast<size_t>(info.PricesPerDay); ++s) {
    if (patch.price_named[day * static_cast<size_t>(info.PricesPerDay) + s]) return true;
  }
  for (size_t h = 0; h < static_cast<size_t>(info.VolumesPerDay); ++h) {
    if (patch.volume_named[day * static_cast<size_t>(info.VolumesPerDay) + h]) return true;
  }
  return false;
}

}  // namespace

// Changes week in place and leaves slots the patch does not name as they are. The patch and the
// week must both have the given layout; counts add up over the calls for one pair.
void MergeWeek(const WeekPatch& patch, Date monday, char layout, bool only_empty_days, WeekValues& week,
               MergeCounts& counts) {
  const LayoutInfo info = InfoForLayout(layout);
  const auto prices = static_cast<size_t>(info.PricesPerDay), volumes = static_cast<size_t>(info.VolumesPerDay);
  for (size_t day = 0; day < static_cast<size_t>(kDaysPerWeek); ++day) {
    if (!DayNamed(patch, info, day)) continue;
    // Tested before the day is written, since its own first reading would make it count as held.
    if (only_empty_days && DayHoldsAny(week, info, day)) {
      ++counts.days_kept;
      continue;
    }
    for (size_t s = 0; s < prices; ++s) {
      const size_t k = day * prices + s;
      if (!patch.price_named[k]) continue;
      // A slot empty both before and after is counted nowhere.
      const bool was = Holds(week.prices[k]), is = Holds(patch.values.prices[k]);
      if (was && is) ++counts.replaced;
      if (!was && is) ++counts.added;
      if (was && !is) {
        ++counts.emptied;
        // SlotMinutes counts slots from 1, hence the added 1. Day index 2 of the week of
        // 2024-01-08 is filed under 2024-01-10.
        counts.emptied_at[monday + days{day}].push_back(SlotMinutes(layout, static_cast<int>(s) + 1));
      }
      week.prices[k] = patch.values.prices[k];
    }
    for (size_t h = 0; h < volumes; ++h) {
      const size_t k = day * volumes + h;
      // Volumes are not counted, so a merge that changes only volumes reports 0 readings replaced.
      if (patch.volume_named[k]) week.volumes[k] = patch.values.volumes[k];
    }
  }
}

std::string MergeSummary(const MergeCounts& counts, bool only_empty_days) {
  std::string text = "merged: " + Plural(counts.replaced, "reading replaced", "readings replaced") + ", " +
                     std::to_string(counts.added) + " new; ";
  if (counts.emptied == 0) {
    text += "no stored reading becomes empty";
  } else {
    text += Plural(counts.emptied, "stored reading becomes empty", "stored readings become empty");
    const auto& at = counts.emptied_at;
    // Four days are listed with their times; five are given as a count and a span, whose ends are
    // the first and last keys of the ordered map.
    if (at.size() <= kMostDaysListed) {
      std::string list;
      for (const auto& [day, minutes] : at) {
        list += (list.empty() ? "" : "; ") + IsoDate(day);
        for (int m : minutes) list += " " + ClockText(m);
      }
      text += " (" + list + ")";
    } else {
      text += " on " + std::to_string(at.size()) + " days from " + IsoDate(at.begin()->first) + " to " +
              IsoDate(at.rbegin()->first);
    }
  }
  if (only_empty_days) {
    text += "; " + Plural(counts.days_kept, "day", "days") + " of the file kept as stored (" +
            (counts.days_kept == 1 ? "it holds" : "they hold") + " readings)";
  }
  return text;
}

}  // namespace velmorance::datatool
