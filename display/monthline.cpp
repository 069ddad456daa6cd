/*
 * Turns a date text such as "12-28-87" into the row of month names under a plot. The text is split
 * at its dashes into a month and a day, the day gives a shift in columns, and the names are joined
 * and moved by that shift. An unreadable date ends as an empty line, and no state is kept between
 * calls.
 */
#include "display/monthline.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/std_gaps.h"
#include "screen/format.h"

namespace velmorance {

namespace {

// A rounded date field held to a range that no arithmetic below can overflow; only
// nonsense texts ("1-9E9-82") come near it.
int RoundedField(double v) {
  // TextValue can return an infinity, and converting one to int is undefined. The 0 given instead
  // fails the month check but passes as a day.
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);  // halves to even
  if (r > 9999) return 9999;
  if (r < -9999) return -9999;
  return static_cast<int>(r);
}

int Floor12(int i) { return ((i % 12) + 12) % 12; }

}  // namespace

double TextValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const DecimalPrefix d = ScanDecimalPrefix(text, i);
  if (d.digits == 0) return 0.0;
  double value = 0.0;
  const auto [ptr, ec] = FromChars(d.number.data(), d.number.data() + d.number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    value = d.negative_exponent ? 0.0 : (d.negative ? -HUGE_VAL : HUGE_VAL);
  }
  return value;
}

std::optional<MonthDay> ReadPlotDate(std::string_view plot_date) {
  const size_t p1 = plot_date.find('-');
  if (p1 == std::string_view::npos) return std::nullopt;
  const size_t p2 = plot_date.find('-', p1 + 1);
  if (p2 == std::string_view::npos) return std::nullopt;
  MonthDay md;
  md.month = RoundedField(TextValue(plot_date.substr(0, p1)));
  md.day = RoundedField(TextValue(plot_date.substr(p1 + 1, p2 - p1 - 1)));
  if (md.month < 1 || md.month > 12) return std::nullopt;
  return md;
}

int Lead52(int day) {
  // Day 15 gives 2.5, which rounds to the even 2 and a lead of 4; day 21 gives 3.5, which rounds
  // to 4 and a lead of 2.
  const float quotient = static_cast<float>(day) / 6.0f;
  return 6 - static_cast<int>(std::nearbyint(quotient));
}

std::string MonthLine52(const MonthDay& date, const MonthNameTable& names) {
  const int lead = Lead52(date.day);
  // ReadPlotDate does not limit the day, so the lead can be negative (day 45 gives -2); cast to
  // size_t it would be an enormous length.
  std::string line(lead > 0 ? static_cast<size_t>(lead) : 0, ' ');
  for (int i = date.month - 1; i <= date.month + 11; ++i) line += names[static_cast<size_t>(Floor12(i))];
  return line;
}

int Lead60(int day) {
  const float product = static_cast<float>(day) * 0.666666f;
  const float lead = 2.0f - product;
  return static_cast<int>(std::nearbyint(lead));
}

std::string MonthLine60(const MonthDay& date, const MonthNameTable& names) {
  constexpr size_t kWidth = 78;
  std::string line;
  // For February i runs from 10 to 13, which Floor12 wraps to 10, 11, 0 and 1: Nov, Dec, Jan, Feb.
  for (int i = date.month + 8; i <= date.month + 11; ++i) {
    line += "        ";
    line += names[static_cast<size_t>(Floor12(i))];
    line += "        |";
  }
  const int lead = Lead60(date.day);
  if (lead > 0) {
    line.insert(0, static_cast<size_t>(lead), ' ');
  } else {
    // Day 15 gives a lead of -8, so 80 of the 88 columns remain before the cut to 78.
    line.erase(0, std::min(line.size(), static_cast<size_t>(-lead)));
  }
  if (line.size() > kWidth) line.resize(kWidth);
  return line;
}

std::string MonthLine52(std::string_view plot_date, const MonthNameTable& names) {
  const auto md = ReadPlotDate(plot_date);
  return md ? MonthLine52(*md, names) : std::string();
}

std::string MonthLine60(std::string_view plot_date, const MonthNameTable& names) {
  const auto md = ReadPlotDate(plot_date);
  return md ? MonthLine60(*md, names) : std::string();
}

}  // namespace velmorance
