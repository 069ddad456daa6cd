// The dates and times of the year files, and their texts. A week runs Monday to Friday and
// belongs to the year of its Thursday; its WeekDate, stored as "MM-DD-YY", is the Monday after
// it. The tools name a day in the ISO form "YYYY-MM-DD" and a slot of a day by its clock time.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmorance {

using Date = std::chrono::sys_days;

// From the week of this Monday on the exchange opened at 9:30 and the long layout holds one
// more reading a day; weeks before it are in the short layout.
inline constexpr Date kLongLayoutFrom =
    std::chrono::year{1985} / std::chrono::September / std::chrono::day{30};

// The years the program looks for: 1982 to 2049. A pair of year files is named by its year
// number, the year less 1900 (82 to 149), whose last two digits stand in the file names: 100
// gives DJ00N.DJA, 124 gives DJ24N.DJA.
inline constexpr int kFirstYear = 1982;
inline constexpr int kLastYear = 2049;
inline constexpr int YearNumberOf(int calendar_year) { return calendar_year - 1900; }
// The year a year number stands for, as the year list shows it: a number below 50 is taken as
// two digits of the 2000s.
inline constexpr int CalendarYearOf(int year_number) { return year_number + (year_number < 50 ? 2000 : 1900); }

int YearOf(Date d);
int WeekdayOf(Date d);  // 1 Monday .. 7 Sunday
Date MondayOf(Date d);  // the Monday of d's week
// A week belongs to the year of its Thursday.
int WeekYear(Date monday);
char LayoutOfWeek(Date monday);  // kShortLayout or kLongLayout

// A stored WeekDate, "MM-DD-YY" (one-digit month and day allowed, blanks or NULs after it to
// eight characters): years 82 to 99 are 19xx, 00 to 81 are 20xx. nullopt when it cannot be read.
std::optional<Date> ParseWeekDate(std::string_view stored);
std::string WeekDateText(Date d);  // "MM-DD-YY"

std::string IsoDate(Date d);                              // "YYYY-MM-DD"
std::optional<Date> ParseIsoDate(std::string_view text);  // "YYYY-MM-DD", a real day
// The year, month and day of text in the form YYYY-MM-DD, whether or not that day is there.
std::optional<std::chrono::year_month_day> ParseIsoForm(std::string_view text);
// A day or a year as a user names it: "YYYY-MM-DD", "MM-DD-YY" (82 to 99 the 1900s, the others
// the 2000s, as in a WeekDate), "MM-DD-YYYY", or a year alone, "YYYY". Leading and trailing
// blanks are passed over; nullopt for anything else or a day that is not in the calendar.
struct DayAsked {
  std::optional<Date> day;  // set for a day
  int year = 0;             // the calendar year, when a year alone was named
};
std::optional<DayAsked> ParseDayAsked(std::string_view text);

// Why a day in that form is no day: "no such month", "no such day (February 1990 has 28 days)".
std::string NoSuchDay(std::chrono::year_month_day ymd);

// Price slot s (1 the opening) of a day in the layout, as minutes after midnight. Short layout:
// opening 10:00, slots 2 to 7 at 11:00 .. 16:00; long layout: opening 9:30, slots 2 to 8 at
// 10:00 .. 16:00. Volume hour h ends at the time of price slot h + 1.
int SlotMinutes(char layout, int slot);
std::optional<int> SlotAtMinutes(char layout, int minutes);  // the inverse
std::string ClockText(int minutes);                          // "09:30"
std::optional<int> ParseClock(std::string_view text);        // "9:30" or "09:30"

const char* WeekdayName(int weekday);  // 1 "Monday" .. 7 "Sunday"

}  // namespace velmorance
