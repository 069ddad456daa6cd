// The dates and times of the year files, and their texts.
#include "store/year_dates.h"

#include <charconv>
#include <cstdio>

#include "store/datafiles.h"

namespace velmorance {

namespace chr = std::chrono;

// Converts between calendar days, stored week dates, typed or ISO text, and the clock times of
// price slots. The parsers take their fields from the front of a shrinking string_view and judge
// the form by how much each step consumed and what is left. Numbers read from text pass a calendar
// check before they become a Date. No state is kept between calls, so the functions can be called
// in any order.
int YearOf(Date d) { return static_cast<int>(chr::year_month_day{d}.year()); }

int WeekdayOf(Date d) { return static_cast<int>(chr::weekday{d}.iso_encoding()); }

// ISO numbering makes Sunday 7, so it goes back six days: Sunday 1985-10-06 gives Monday
// 1985-09-30.
Date MondayOf(Date d) { return d - chr::days{WeekdayOf(d) - 1}; }

// Three days after the Monday is the Thursday, so the argument must be a Monday: 1984-12-31 gives
// 1985.
int WeekYear(Date monday) { return YearOf(monday + chr::days{3}); }

char LayoutOfWeek(Date monday) { return monday < kLongLayoutFrom ? kShortLayout : kLongLayout; }

namespace {

// A run of 1 to max_digits decimal digits at the start of text; advances text past it.
std::optional<int> TakeNumber(std::string_view& text, size_t max_digits) {
  size_t n = 0;
  while (n < text.size() && n < max_digits && text[n] >= '0' && text[n] <= '9') ++n;
  if (n == 0) return std::nullopt;
  int value = 0;
  // The result needs no check: the run is known to be digits, and the callers ask for at most
  // four, which fit an int.
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return value;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "MM-DD-" at the start of text, one or two digits each, as a WeekDate begins; advances past it.
struct MonthDay {
  int month, day;
};
// On failure text may already stand past the month, so callers work on their own view and give up.
std::optional<MonthDay> TakeMonthDay(std::string_view& text) {
  const auto month = TakeNumber(text, 2);
  if (!month || !TakeChar(text, '-')) return std::nullopt;
  const auto day = TakeNumber(text, 2);
  if (!day || !TakeChar(text, '-')) return std::nullopt;
  return MonthDay{*month, *day};
}

// Two digits of a year as a WeekDate holds them: 82 to 99 are 19xx, 00 to 81 are 20xx.
int YearOfTwoDigits(int yy) { return yy >= 82 ? 1900 + yy : 2000 + yy; }

std::optional<Date> MakeDate(int year, int month, int day) {
  const chr::year_month_day ymd{chr::year{year}, chr::month(static_cast<unsigned>(month)),
                                chr::day(static_cast<unsigned>(day))};
  // Must come before the conversion: sys_days would carry February 30 over into March instead of
  // rejecting it.
  if (!ymd.ok()) return std::nullopt;
  return Date{ymd};
}

}  // namespace

std::optional<Date> ParseWeekDate(std::string_view stored) {
  std::string_view rest = stored;
  const std::optional<MonthDay> md = TakeMonthDay(rest);
  if (!md) return std::nullopt;
  const size_t before = rest.size();
  const auto yy = TakeNumber(rest, 2);
  // The drop in length counts the digits taken, so a one-digit year is refused. A four-digit one,
  // as in "12-31-1985", passes here with "19" but fails below on the "85" left over.
  if (!yy || before - rest.size() != 2) return std::nullopt;
  for (char c : rest) {
    if (c != ' ' && c != '\0') return std::nullopt;
  }
  return MakeDate(YearOfTwoDigits(*yy), md->month, md->day);
}

std::string WeekDateText(Date d) {
  const chr::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()) % 100);
  return text;
}

std::string IsoDate(Date d) {
  const chr::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

std::optional<chr::year_month_day> ParseIsoForm(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  std::string_view rest = text;
  const size_t before = rest.size();
  const auto year = TakeNumber(rest, 4);
  if (!year || before - rest.size() != 4 || !TakeChar(rest, '-')) return std::nullopt;
  const auto month = TakeNumber(rest, 2);
  // With ten characters in all, three left means the month had two digits: "1990-2-015" leaves
  // four and is refused.
  if (!month || rest.size() != 3 || !TakeChar(rest, '-')) return std::nullopt;
  const auto day = TakeNumber(rest, 2);
  if (!day || !rest.empty()) return std::nullopt;
  // Deliberately not checked with ok(): 1990-02-30 comes back as written, which gives NoSuchDay
  // something to explain; ParseIsoDate does the check.
  return chr::year_month_day{chr::year{*year}, chr::month(static_cast<unsigned>(*month)),
                             chr::day(static_cast<unsigned>(*day))};
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  const std::optional<chr::year_month_day> ymd = ParseIsoForm(text);
  if (!ymd || !ymd->ok()) return std::nullopt;
  return Date{*ymd};
}

std::optional<DayAsked> ParseDayAsked(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() == 4) {
    std::string_view rest = text;
    const auto year = TakeNumber(rest, 4);
    if (!year || !rest.empty()) return std::nullopt;
    return DayAsked{.day = std::nullopt, .year = *year};
  }
  // MM-DD-YYYY also has ten characters, but its fifth is a digit. The length matters too, since
  // "1-23-1985" has a dash in that place.
  if (text.size() == 10 && text[4] == '-') {
    const std::optional<Date> iso = ParseIsoDate(text);
    if (!iso) return std::nullopt;
    return DayAsked{.day = iso, .year = 0};
  }
  // MM-DD-YY or MM-DD-YYYY.
  std::string_view rest = text;
  const std::optional<MonthDay> md = TakeMonthDay(rest);
  if (!md) return std::nullopt;
  // Taken before the number is read; once rest is empty it equals the count of year digits, so 85
  // and 1985 are told apart and a three-digit year is refused.
  const size_t digits = rest.size();
  const auto year = TakeNumber(rest, 4);
  if (!year || !rest.empty() || (digits != 2 && digits != 4)) return std::nullopt;
  const int full_year = digits == 4 ? *year : YearOfTwoDigits(*year);
  const std::optional<Date> named = MakeDate(full_year, md->month, md->day);
  if (!named) return std::nullopt;
  return DayAsked{.day = named, .year = 0};
}

std::string NoSuchDay(chr::year_month_day ymd) {
  // The month is tested first because it indexes the name table and decides the last day below.
  if (!ymd.month().ok()) return "no such month";
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const chr::year_month_day_last last{ymd.year() / ymd.month() / chr::last};
  return "no such day (" + std::string(kMonths[static_cast<unsigned>(ymd.month()) - 1]) + " " +
         std::to_string(static_cast<int>(ymd.year())) + " has " +
         std::to_string(static_cast<unsigned>(last.day())) + " days)";
}

int SlotMinutes(char layout, int slot) {
  // The half-hour opening puts slot 1 off the hourly grid, so the hours count from slot 2: slot 2
  // is 600 minutes, slot 8 is 960. The slot is not range-checked.
  if (layout == kLongLayout) return slot == 1 ? 9 * 60 + 30 : 10 * 60 + 60 * (slot - 2);
  return 10 * 60 + 60 * (slot - 1);
}

// Searches through SlotMinutes so the two cannot disagree; only exact times match, so 570 is slot
// 1 in the long layout and nothing in the short one.
std::optional<int> SlotAtMinutes(char layout, int minutes) {
  const int slots = InfoForLayout(layout).PricesPerDay;
  for (int s = 1; s <= slots; ++s) {
    if (SlotMinutes(layout, s) == minutes) return s;
  }
  return std::nullopt;
}

std::string ClockText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

std::optional<int> ParseClock(std::string_view text) {
  std::string_view rest = text;
  const auto hours = TakeNumber(rest, 2);
  // Minutes need both digits while the hour may have one: "9:30" gives 570, "9:5" is refused.
  if (!hours || !TakeChar(rest, ':') || rest.size() != 2) return std::nullopt;
  const auto minutes = TakeNumber(rest, 2);
  if (!minutes || !rest.empty() || *hours > 23 || *minutes > 59) return std::nullopt;
  return *hours * 60 + *minutes;
}

const char* WeekdayName(int weekday) {
  static constexpr const char* kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
  return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "?";
}

}  // namespace velmorance
