// The month lines under the price panels, built from the PlotDate (the WeekDate of the
// newest week, "MM-DD-YY").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmorance {

using MonthNameTable = std::array<std::string_view, 12>;  // entry 0 is " Jan "
inline constexpr MonthNameTable kMonthNames = {" Jan ", " Feb ", " Mar ", " Apr ", " May ", " Jun ",
                                               " Jul ", " Aug ", " Sep ", " Oct ", " Nov ", " Dec "};

struct MonthDay {
  int month = 0;  // 1..12
  int day = 0;
};

// Month is the number before the first "-", Day the number between the first and the
// second "-", each rounded to an integer. Nothing when a "-" is missing or the month is
// not 1..12: the plot then leaves its month line blank.
std::optional<MonthDay> ReadPlotDate(std::string_view plot_date);

// The numeric value of a text as the date fields are read: leading blanks skipped, then the
// decimal prefix that ScanDecimalPrefix finds; anything after it is ignored, and a text
// without a number gives 0.
double TextValue(std::string_view text);

// 52-week plot: 6 - Day / 6 rounded (halves to even) blanks, then 13 month names from the
// month of the PlotDate round to that month again.
int Lead52(int day);
std::string MonthLine52(const MonthDay& date, const MonthNameTable& names);

// 60-day plot: four pieces of 22 columns (8 blanks, the month name, 8 blanks and "|") for
// the three months before the PlotDate's month and that month, shifted right by
// Lead = 2.0 - Day * 0.666666 rounded, or cut on the left when Lead is negative, and kept
// to 78 characters.
int Lead60(int day);
std::string MonthLine60(const MonthDay& date, const MonthNameTable& names);

// The line a plot prints on row 16: empty when the PlotDate cannot be read.
std::string MonthLine52(std::string_view plot_date, const MonthNameTable& names);
std::string MonthLine60(std::string_view plot_date, const MonthNameTable& names);

}  // namespace velmorance
