// Intraday bars of a made-up market for the tests of reading bars: a seeded random walk of
// one-minute bars over the trading minutes of chosen days (holidays closed, half days ending
// early, some minutes without a bar, a few bars before and after the trading hours), written in
// the forms people download; and the readings and volumes those bars should give, worked out
// here on their own (the US and UK daylight-saving rules written out, sums in whole shares)
// rather than by the code under test.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmorance::testing {

using Day = std::chrono::sys_days;

struct Bar {
  Day day;     // New York calendar day
  int start;   // minutes after midnight, New York time
  int length;  // minutes
  long long open, high, low, close;  // in cents
  long long shares;
};

struct BarsCalendar {
  Day first, last;               // weekdays from first to last
  std::set<Day> closed;          // days without trading
  std::map<Day, int> closes_at;  // half days: the minute trading ends (13:00 is 780)
  int extended = 0;              // minutes of bars before 9:30 and from 16:00 each day
  int extended_after = -1;       // from 16:00 when not the same
  int missing_per_mille = 0;     // trading minutes without a bar
  bool after_half_days = false;  // extended-hours bars from a half day's close to 16:00
};

// xorshift: the same walk on every machine and library.
class FixtureRandom {
 public:
  explicit FixtureRandom(uint64_t seed) : state_(seed * 2654435761u + 1) {}
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  long long Below(long long n) { return static_cast<long long>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

inline int WeekdayOf(Day d) { return static_cast<int>(std::chrono::weekday{d}.iso_encoding()); }

// One-minute bars, stamped with their start, from first to last.
inline std::vector<Bar> MinuteBars(const BarsCalendar& calendar, uint64_t seed) {
  FixtureRandom random(seed);
  std::vector<Bar> bars;
  long long price = 3890000;  // cents
  for (Day d = calendar.first; d <= calendar.last; d += std::chrono::days{1}) {
    if (WeekdayOf(d) > 5 || calendar.closed.count(d)) continue;
    const auto half = calendar.closes_at.find(d);
    const int close_at = half == calendar.closes_at.end() ? 16 * 60 : half->second;
    const int after = calendar.extended_after >= 0 ? calendar.extended_after : calendar.extended;
    for (int m = 9 * 60 + 30 - calendar.extended; m < 16 * 60 + after; ++m) {
      const bool in_hours = m >= 9 * 60 + 30 && m < close_at;
      if (m >= close_at && m < 16 * 60 && !calendar.after_half_days) continue;  // a half day's afternoon
      if (in_hours && random.Below(1000) < calendar.missing_per_mille) continue;
      Bar bar{d, m, 1, price, price, price, price, 0};
      for (int tick = 0; tick < 4; ++tick) {
        price += random.Below(2001) - 1000;
        bar.high = std::max(bar.high, price);
        bar.low = std::min(bar.low, price);
      }
      bar.close = price;
      bar.shares = in_hours ? 100000 + random.Below(5000000) : random.Below(50000);  // hours over 2^24 shares
      bars.push_back(bar);
    }
  }
  return bars;
}

// Bars of length minutes, each made of the one-minute bars within it, a whole number of lengths
// from anchor (minutes after midnight).
inline std::vector<Bar> LongerBars(const std::vector<Bar>& minutes, int length, int anchor = 0) {
  std::vector<Bar> bars;
  for (const Bar& m : minutes) {
    const int start = m.start - ((m.start - anchor) % length + length) % length;
    if (bars.empty() || bars.back().day != m.day || bars.back().start != start) {
      bars.push_back({m.day, start, length, m.open, m.high, m.low, m.close, 0});
    }
    Bar& b = bars.back();
    b.high = std::max(b.high, m.high);
    b.low = std::min(b.low, m.low);
    b.close = m.close;
    b.shares += m.shares;
  }
  return bars;
}

// The n-th given weekday (1 Monday .. 7 Sunday) of a month, or its last with n = 0.
inline Day NthWeekday(int year, unsigned month, int weekday, int n) {
  using namespace std::chrono;
  const Day first{std::chrono::year{year} / std::chrono::month{month} / 1};
  if (n > 0) return first + days{(weekday - WeekdayOf(first) + 7) % 7 + 7 * (n - 1)};
  const Day last{std::chrono::year{year} / std::chrono::month{month} / std::chrono::last};
  return last - days{(WeekdayOf(last) - weekday + 7) % 7};
}

inline int YearOf(Day d) { return static_cast<int>(std::chrono::year_month_day{d}.year()); }

// New York's offset from UTC in minutes at the trading hours of a day (the rule since 2007:
// daylight time from the second Sunday of March to the first Sunday of November).
inline int NewYorkOffset(Day d) {
  const int y = YearOf(d);
  return d >= NthWeekday(y, 3, 7, 2) && d < NthWeekday(y, 11, 7, 1) ? -240 : -300;
}

// London's, at the same hours (summer time from the last Sunday of March to that of October).
inline int LondonOffset(Day d) {
  const int y = YearOf(d);
  return d >= NthWeekday(y, 3, 7, 0) && d < NthWeekday(y, 10, 7, 0) ? 60 : 0;
}

enum class BarsForm {
  kOffsets,           // timestamp,...: 2024-03-04T09:30:00-05:00
  kZulu,              // Timestamp,...: 2024-03-04T14:30:00Z
  kDatetimeAdjClose,  // Datetime,Open,High,Low,Close,Adj Close,Volume: 2024-03-04 09:30:00-05:00
  kDateAndTime,       // date,time,...: New York time, 09:30
  kLondonDateAndTime, // Date,Time,...: London time, 14:30:00 (read with --tz Europe/London)
  kBerlinDateAndTime, // Date,Time,...: Berlin time, 15:30:00 (read with --tz Europe/Berlin)
};

inline std::string Cents(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
  return text;
}

inline std::string DayText(Day d) {
  const std::chrono::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

inline std::string ClockText(int minutes, bool seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds ? "%02d:%02d:00" : "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

inline std::string OffsetText(int minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return text;
}

// The time a bar is stamped at (its start, or its end with stamp_end) as written in form.
inline std::string StampText(BarsForm form, const Bar& bar, bool stamp_end) {
  const int ny = bar.start + (stamp_end ? bar.length : 0);
  auto shifted = [&](int offset, char separator) {  // the day and time at that offset from UTC
    const int minutes = ny - NewYorkOffset(bar.day) + offset;
    const int clock = ((minutes % 1440) + 1440) % 1440;
    const Day day = bar.day + std::chrono::days{(minutes - clock) / 1440};
    return DayText(day) + separator + ClockText(clock, true);
  };
  switch (form) {
    case BarsForm::kOffsets: return DayText(bar.day) + "T" + ClockText(ny, true) + OffsetText(NewYorkOffset(bar.day));
    case BarsForm::kZulu: return shifted(0, 'T') + "Z";
    case BarsForm::kDatetimeAdjClose:
      return DayText(bar.day) + " " + ClockText(ny, true) + OffsetText(NewYorkOffset(bar.day));
    case BarsForm::kDateAndTime: return DayText(bar.day) + "," + ClockText(ny, false);
    case BarsForm::kLondonDateAndTime: return shifted(LondonOffset(bar.day), ',');
    case BarsForm::kBerlinDateAndTime: return shifted(LondonOffset(bar.day) + 60, ',');  // the same changes
  }
  return "";
}

inline std::string BarsCsv(BarsForm form, const std::vector<Bar>& bars, bool stamp_end = false) {
  std::string csv;
  switch (form) {
    case BarsForm::kOffsets: csv = "timestamp,open,high,low,close,volume\n"; break;
    case BarsForm::kZulu: csv = "Timestamp,Open,High,Low,Close,Volume\n"; break;
    case BarsForm::kDatetimeAdjClose: csv = "Datetime,Open,High,Low,Close,Adj Close,Volume\n"; break;
    case BarsForm::kDateAndTime: csv = "date,time,open,high,low,close,volume\n"; break;
    case BarsForm::kLondonDateAndTime:
    case BarsForm::kBerlinDateAndTime: csv = "Date,Time,Open,High,Low,Close,Volume\n"; break;
  }
  for (const Bar& b : bars) {
    csv += StampText(form, b, stamp_end) + "," + Cents(b.open) + "," + Cents(b.high) + "," + Cents(b.low) + "," +
           Cents(b.close) + "," + (form == BarsForm::kDatetimeAdjClose ? Cents(b.close) + "," : "") +
           std::to_string(b.shares) + "\n";
  }
  return csv;
}

// What a day of bars should read as in the long layout: the opening, the seven hourly readings
// and the seven hourly volumes in thousands of shares.
struct ExpectedDay {
  std::optional<float> readings[8];
  float volumes[7] = {};
};

// A decimal text as the nearest 4-byte value (strtof rounds once).
inline float FloatOf(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

inline std::string ThousandsText(long long shares) {
  return std::to_string(shares / 1000) + "." + std::to_string(1000 + shares % 1000).substr(1);
}

// Each hourly reading is the close of the latest bar lying wholly between the reading before
// and it; the opening the open of the bar starting at 9:30. Days without any are left out, and
// on the half days of closes_at the bars from their close.
inline std::map<Day, ExpectedDay> ExpectedReadings(const std::vector<Bar>& bars,
                                                   const std::map<Day, int>& closes_at = {}) {
  const int times[8] = {570, 600, 660, 720, 780, 840, 900, 960};
  std::map<Day, ExpectedDay> days;
  std::map<Day, std::array<long long, 7>> shares;
  std::map<Day, std::array<int, 7>> latest_end;
  for (const Bar& b : bars) {
    const int end = b.start + b.length;
    if (const auto half = closes_at.find(b.day); half != closes_at.end() && end > half->second) continue;
    for (int k = 0; k < 7; ++k) {
      if (b.start < times[k] || end > times[k + 1]) continue;
      ExpectedDay& day = days[b.day];
      int& latest = latest_end[b.day][k];
      if (end > latest) {
        latest = end;
        day.readings[k + 1] = FloatOf(Cents(b.close));
      }
      shares[b.day][k] += b.shares;
    }
    if (b.start == times[0] && b.start + b.length <= times[1]) days[b.day].readings[0] = FloatOf(Cents(b.open));
  }
  for (auto& [day, expected] : days) {
    for (int k = 0; k < 7; ++k) expected.volumes[k] = expected.readings[k + 1] ? FloatOf(ThousandsText(shares[day][k])) : 0;
  }
  return days;
}

// March 2024 across the change to daylight time (Sunday 10 March): two weeks from Monday the
// 4th, closed on Wednesday the 6th, a half day on Friday the 15th ending at 13:00.
inline BarsCalendar TwoWeeksOfMarch2024() {
  using namespace std::chrono;
  BarsCalendar c;
  c.first = Day{2024y / March / 4};
  c.last = Day{2024y / March / 15};
  c.closed = {Day{2024y / March / 6}};
  c.closes_at = {{Day{2024y / March / 15}, 13 * 60}};
  c.extended = 20;
  c.missing_per_mille = 15;
  return c;
}

// The whole of 2024 with the exchange's holidays and half days.
inline BarsCalendar Year2024() {
  using namespace std::chrono;
  BarsCalendar c;
  c.first = Day{2024y / January / 1};
  c.last = Day{2024y / December / 31};
  for (auto md : {January / 1, January / 15, February / 19, March / 29, May / 27, June / 19, July / 4, September / 2,
                  November / 28, December / 25}) {
    c.closed.insert(Day{2024y / md});
  }
  for (auto md : {July / 3, November / 29, December / 24}) c.closes_at[Day{2024y / md}] = 13 * 60;
  c.missing_per_mille = 5;
  return c;
}

}  // namespace velmorance::testing
