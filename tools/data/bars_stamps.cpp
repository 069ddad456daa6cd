// The stamps of a file's bars.
#include "tools/data/bars_stamps.h"

#include <algorithm>

#include "store/datafiles.h"

namespace velmorance::datatool {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kMostDaysPerCent = 80;  // "most days"

bool Stamped(const DayStamps& stamps, int minute) {
  return minute >= 0 && minute < kMinutesPerDay && stamps.test(static_cast<size_t>(minute));
}

int LastStamp(const DayStamps& stamps) {
  for (int m = kMinutesPerDay - 1; m >= 0; --m) {
    if (stamps.test(static_cast<size_t>(m))) return m;
  }
  return -1;
}

int FirstStamp(const DayStamps& stamps) {
  for (int m = 0; m < kMinutesPerDay; ++m) {
    if (stamps.test(static_cast<size_t>(m))) return m;
  }
  return -1;
}

bool Most(long long count, long long of) { return of > 0 && count * 100 >= of * kMostDaysPerCent; }

struct DayClock {
  int opening, close;  // minutes after midnight
};

// Where trading sessions start and end: the opening, or a whole hour (the close, an early
// close, the extended hours' ends).
bool IsSessionEdge(int minute, const DayClock& clock) { return minute == clock.opening || minute % 60 == 0; }

DayClock ClockOf(Date day) {
  const char layout = LayoutOfWeek(MondayOf(day));
  return {SlotMinutes(layout, 1), SlotMinutes(layout, InfoForLayout(layout).PricesPerDay)};
}

// The whole hours (other than 0) that the day's bars would have to move by to give a bar
// starting at the opening and one ending at the close; 0 for none.
int ShiftOf(const DayStamps& stamps, int length, bool bar_end, DayClock clock) {
  const int start_stamp = clock.opening + (bar_end ? length : 0);
  const int end_stamp = clock.close - (bar_end ? 0 : length);
  for (int hours = -12; hours <= 12; ++hours) {
    if (hours != 0 && Stamped(stamps, start_stamp + hours * 60) && Stamped(stamps, end_stamp + hours * 60)) {
      return hours;
    }
  }
  return 0;
}

std::string Hours(int hours) { return std::to_string(hours) + (hours == 1 ? " hour" : " hours"); }

}  // namespace

void CountSpacings(const DayStamps& stamps, Spacings& counts) {
  if (counts.size() < kMinutesPerDay) counts.resize(kMinutesPerDay, 0);
  int last = -1;
  for (int m = 0; m < kMinutesPerDay; ++m) {
    if (!stamps.test(static_cast<size_t>(m))) continue;
    if (last >= 0) ++counts[static_cast<size_t>(m - last)];
    last = m;
  }
}

int MostCommonSpacing(const Spacings& counts) {
  int best = 0;
  for (size_t s = 1; s < counts.size(); ++s) {
    if (counts[s] > counts[static_cast<size_t>(best)]) best = static_cast<int>(s);
  }
  return best;
}

int PhaseOf(const DayStamps& stamps, int length) {
  std::vector<long long> count(static_cast<size_t>(length), 0);
  for (int m = 0; m < kMinutesPerDay; ++m) {
    if (stamps.test(static_cast<size_t>(m))) ++count[static_cast<size_t>(m % length)];
  }
  return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

std::optional<std::string> StampingMistake(const std::map<Date, DayStamps>& days, const std::map<Date, int>& length,
                                           bool bar_end, const std::string& zone) {
  long long considered = 0, with_opening = 0, with_close = 0, shifted = 0;
  // Hourly bars on the clock hour never have the opening, so they tell nothing of their stamps.
  long long part_hour_days = 0, ending_at_close = 0, starting_at_opening = 0;
  long long short_bar_days = 0, end_stamped = 0, start_stamped = 0;
  std::map<int, long long> shifts;
  for (const auto& [day, stamps] : days) {
    if (WeekdayOf(day) > kDaysPerWeek) continue;
    const auto it = length.find(day);
    if (it == length.end() || it->second == 0) continue;
    const DayClock clock = ClockOf(day);
    const int first = FirstStamp(stamps), last = LastStamp(stamps), l = it->second;
    ++considered;
    with_opening += Stamped(stamps, clock.opening + (bar_end ? l : 0));
    with_close += Stamped(stamps, clock.close - (bar_end ? 0 : l));
    if (l % 60 != 0) {
      // Without extended hours: the first bar at the opening and the last one a bar before the
      // close when stamped with their start, the other way round when stamped with their end.
      ++part_hour_days;
      ending_at_close += last == clock.close;
      starting_at_opening += first == clock.opening && last == clock.close - l;
    }
    if (l < 30) {
      // With them too: a day's bars start and end where a session does, at the opening, the close
      // or a whole hour. Bars of 30 minutes or more start and end there read either way.
      ++short_bar_days;
      const bool as_start = IsSessionEdge(first, clock) && IsSessionEdge(last + l, clock);
      const bool as_end = IsSessionEdge(first - l, clock) && IsSessionEdge(last, clock);
      end_stamped += as_end && !as_start;
      start_stamped += as_start && !as_end;
    }
    if (const int hours = ShiftOf(stamps, l, bar_end, clock); hours != 0) {
      ++shifted;
      ++shifts[hours];
    }
  }
  const std::string as_stamped = "; --as-stamped takes the bars as they are stamped";
  if (!bar_end && ((with_opening == 0 && Most(ending_at_close, part_hour_days)) || Most(end_stamped, short_bar_days))) {
    return "the first bar of most days is stamped a bar after the opening or a whole hour, and the last one at the "
           "close or a whole hour: the bars seem to be stamped with the end of their interval, which --bar-end "
           "reads" + as_stamped;
  }
  if (bar_end && (Most(starting_at_opening, part_hour_days) || Most(start_stamped, short_bar_days))) {
    return "the first bar of most days is stamped at the opening or a whole hour, and the last one a bar before the "
           "close or a whole hour: the bars seem to be stamped with the start of their interval, which is read "
           "without --bar-end" + as_stamped;
  }
  // Times read as later than they are leave every day without its opening, times read as earlier
  // every day without its last bar.
  if ((with_opening == 0 || with_close == 0) && Most(shifted, considered)) {
    std::vector<std::pair<long long, int>> by_days;
    for (const auto& [hours, count] : shifts) by_days.emplace_back(count, hours);
    std::sort(by_days.rbegin(), by_days.rend());
    std::string moved;
    for (size_t i = 0; i < by_days.size(); ++i) {
      const int hours = by_days[i].second;
      moved += (i == 0 ? "" : i + 1 == by_days.size() ? " or " : ", ") + Hours(hours < 0 ? -hours : hours) +
               (hours > 0 ? " earlier" : " later");
    }
    return std::string(with_opening == 0 ? "no day has a bar from its opening" : "no day has a bar to 16:00") +
           ", while the bars moved " + moved +
           " would give most days a bar from the opening and one to 16:00: the times seem to be of another zone "
           "than " + zone + ", where times without a UTC offset are read; --tz names the zone they are in "
           "(stamps with a UTC offset or Z are exact)" + as_stamped;
  }
  return std::nullopt;
}

}  // namespace velmorance::datatool
