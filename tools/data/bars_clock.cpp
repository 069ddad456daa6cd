// Intraday bars on the slot clock.
#include "tools/data/bars_clock.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <numeric>
#include <system_error>

#include "store/datafiles.h"
#include "store/year_dates.h"

namespace velmorance::datatool {

namespace {

int Modulo(int a, int b) { return (a % b + b) % b; }

}  // namespace

int BarLengthOf(int spacing) {
  int length = 0;
  for (int l : kBarLengths) {
    if (spacing > 0 && spacing % l == 0) length = l;
  }
  return length;
}

float ThousandsOfShares(double shares) {
  // The exact decimal of the sum, read back with its point moved three places: one rounding,
  // where shares / 1000 in double and then to float would round twice.
  char text[160];
  const auto [end, ec] = std::to_chars(text, text + sizeof text - 4, shares, std::chars_format::fixed, 40);
  if (ec != std::errc()) return static_cast<float>(shares / 1000);
  char* e = end;
  for (char c : {'e', '-', '3'}) *e++ = c;
  float thousands = 0;
  if (std::from_chars(text, e, thousands).ec != std::errc()) return static_cast<float>(shares / 1000);
  return thousands;
}

DayBars::DayBars(char layout, bool bar_end)
    : layout_(layout), bar_end_(bar_end), slots_(InfoForLayout(layout).PricesPerDay) {
  const size_t stamps = static_cast<size_t>(Reading(slots_) - Opening() + 1);
  line_of_stamp_.assign(stamps, 0);
  open_of_stamp_.assign(std::min<size_t>(stamps, kBarLengths[std::size(kBarLengths) - 1] + 1), 0.0f);
  periods_.resize(static_cast<size_t>(slots_ - 1));
}

int DayBars::Opening() const { return SlotMinutes(layout_, 1); }

int DayBars::Reading(int slot) const { return SlotMinutes(layout_, slot); }

bool DayBars::InHours(char layout, bool bar_end, int minute) {
  const int opening = SlotMinutes(layout, 1);
  const int last = SlotMinutes(layout, InfoForLayout(layout).PricesPerDay);
  return bar_end ? minute > opening && minute <= last : minute >= opening && minute < last;
}

int DayBars::PeriodOfStamp(int minute) const {
  int period = 0;
  // A bar stamped with its start lies in the period its start is in; one stamped with its end,
  // in the period its end closes.
  while (period + 2 < slots_ && (bar_end_ ? minute > Reading(period + 2) : minute >= Reading(period + 2))) ++period;
  return period;
}

std::optional<int> DayBars::Take(int minute, float open, float close, double shares, int line) {
  int& line_of = line_of_stamp_[static_cast<size_t>(minute - Opening())];
  if (line_of != 0) return line_of;
  line_of = line;
  if (const size_t at = static_cast<size_t>(minute - Opening()); at < open_of_stamp_.size()) open_of_stamp_[at] = open;
  if (first_stamp_ < 0) {
    first_stamp_ = minute;
    first_line_ = line;
  }
  spacing_ = std::gcd(spacing_, minute - first_stamp_);
  ++bars_;
  Period& p = periods_[static_cast<size_t>(PeriodOfStamp(minute))];
  if (minute > p.last_stamp) {
    p.last_stamp = minute;
    p.close = close;
  }
  p.shares += shares;
  ++p.bars;
  return std::nullopt;
}

std::string DayBars::Misfit(int length) const {
  // The first two bars of the day's grid within the hours, as stamped, and where they end.
  const int opening = Opening();
  int stamp = opening + Modulo(first_stamp_ - opening, length);
  if (bar_end_ && stamp == opening) stamp += length;
  const int end = bar_end_ ? stamp : stamp + length;
  const std::string name = std::to_string(length) + "-minute bars ";
  const std::string stamped = (bar_end_ ? "ending at " : "starting at ") + ClockText(stamp) + ", " +
                              ClockText(stamp + length) + ", ...";
  const std::string readings = "the hourly readings' times (" + ClockText(Reading(2)) + ", " + ClockText(Reading(3)) +
                               ", ... " + ClockText(Reading(slots_)) + ")";
  if (bar_end_) return name + stamped + " (--bar-end) do not end at " + readings;
  return name + stamped + " end at " + ClockText(end) + ", " + ClockText(end + length) + ", ..., not at " +
         readings + (length == 60 ? "; hourly bars start on the hour" : "") +
         " (--bar-end reads bars stamped with the end of their interval)";
}

std::variant<DayBars::Placed, std::string> DayBars::Readings(int length) const {
  for (int slot = 2; slot <= slots_; ++slot) {
    const int start = first_stamp_ - (bar_end_ ? length : 0);
    if (Modulo(Reading(slot) - start, length) != 0) return Misfit(length);
  }
  Placed placed;
  DayReadings& day = placed.day;
  day.layout = layout_;
  day.readings.assign(static_cast<size_t>(slots_), std::nullopt);
  day.volumes.assign(static_cast<size_t>(slots_ - 1), 0.0f);

  const int opening_stamp = Opening() + (bar_end_ ? length : 0);
  const size_t at = static_cast<size_t>(opening_stamp - Opening());
  if (at < open_of_stamp_.size() && line_of_stamp_[at] != 0) day.readings[0] = open_of_stamp_[at];

  for (size_t k = 0; k < periods_.size(); ++k) {
    const Period& p = periods_[k];
    const int slot = static_cast<int>(k) + 1;  // the period from this slot's time to the next
    if (length > Reading(slot + 1) - Reading(slot)) {
      placed.outside += p.bars;  // a bar longer than the period begins before the opening
      continue;
    }
    if (p.bars == 0) continue;
    day.readings[k + 1] = p.close;
    day.volumes[k] = ThousandsOfShares(p.shares);
  }
  return placed;
}

}  // namespace velmorance::datatool
