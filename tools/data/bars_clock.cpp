// Intraday bars on the slot clock.
#include "tools/data/bars_clock.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <numeric>
#include <system_error>

#include "store/datafiles.h"
#include "store/year_dates.h"
#include "tools/data/early_closes.h"

namespace velmorance::datatool {

namespace {

int Modulo(int a, int b) { return (a % b + b) % b; }

int Opening(char layout) { return SlotMinutes(layout, 1); }
int Slots(char layout) { return InfoForLayout(layout).PricesPerDay; }

// The minutes every reading lies a whole number of from the opening: 30 in the long layout,
// 60 in the short.
int ReadingStep(char layout) {
  int step = 0;
  for (int slot = 2; slot <= Slots(layout); ++slot) step = std::gcd(step, SlotMinutes(layout, slot) - Opening(layout));
  return step;
}

// "the readings are at 10:00, 11:00, ... 16:00"
std::string ReadingTimes(char layout) {
  return "the readings are at " + ClockText(SlotMinutes(layout, 2)) + ", " + ClockText(SlotMinutes(layout, 3)) +
         ", ... " + ClockText(SlotMinutes(layout, Slots(layout)));
}

// "bars of 1, 2, 3, 5, 6, 10, 15 or 30 minutes fit, or 60 minutes on the hour"
std::string FittingLengths(char layout) {
  const int step = ReadingStep(layout);
  std::vector<int> lengths;
  for (int l = 1; l <= step; ++l) {
    if (step % l == 0) lengths.push_back(l);
  }
  std::string text = "bars of ";
  for (size_t i = 0; i < lengths.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == lengths.size() ? " or " : ", ") + std::to_string(lengths[i]);
  }
  return text + " minutes fit" + (60 % step == 0 && step < 60 ? ", or 60 minutes on the hour" : "");
}

// "45-minute bars starting at 09:30, 10:15, ... end at 10:15, 11:00, ..."
std::string BarsOfGrid(bool bar_end, int length, int stamp) {
  const int end = bar_end ? stamp : stamp + length;
  const std::string name = length == 60 ? "hourly bars " : std::to_string(length) + "-minute bars ";
  if (bar_end) return name + "ending at " + ClockText(end) + ", " + ClockText(end + length) + ", ... (--bar-end)";
  return name + "starting at " + ClockText(stamp) + ", " + ClockText(stamp + length) + ", ... end at " +
         ClockText(end) + ", " + ClockText(end + length) + ", ...";
}

}  // namespace

std::variant<BarGrid, std::string> GridOf(char layout, bool bar_end, int length, int phase) {
  const int step = ReadingStep(layout);
  // The first bar of the grid within the hours, as stamped.
  int stamp = Opening(layout) + Modulo(phase - Opening(layout), length);
  if (bar_end && stamp == Opening(layout)) stamp += length;
  const int end = bar_end ? stamp : stamp + length;
  const std::string bars = BarsOfGrid(bar_end, length, stamp) + "; " + ReadingTimes(layout);
  if (step % length == 0) {
    if (Modulo(end - Opening(layout), length) == 0) return BarGrid{length, stamp, false};
    return bars + (bar_end ? "" : " (--bar-end reads bars stamped with the end of their interval)");
  }
  if (length == 60 && 60 % step == 0) {
    if (Modulo(end, 60) == 0) return BarGrid{length, stamp, true};
    return bars + ": 30- or 1-minute bars give them";
  }
  return bars + ": " + FittingLengths(layout);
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
  open_of_stamp_.assign(std::min<size_t>(stamps, 60 + 1), 0.0f);  // the longest bar the grids take
  periods_.resize(static_cast<size_t>(slots_ - 1));
}

int DayBars::Opening() const { return datatool::Opening(layout_); }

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
  if (first_stamp_ < 0 || minute < first_stamp_) {
    first_stamp_ = minute;
    first_line_ = line;
  }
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

std::variant<DayBars::Placed, std::string> DayBars::Readings(const BarGrid& grid, bool early_close) const {
  const int length = grid.length;
  // A half-hour bar at the opening starts a day of hourly bars on the clock hour.
  const bool half_hour_first = grid.on_the_hour && !bar_end_;
  for (size_t at = 0; at < line_of_stamp_.size(); ++at) {
    const int stamp = Opening() + static_cast<int>(at);
    if (line_of_stamp_[at] == 0 || Modulo(stamp - grid.phase, length) == 0) continue;
    if (half_hour_first && stamp == Opening()) continue;
    const int on_grid = stamp - Modulo(stamp - grid.phase, length);
    return "a bar at " + ClockText(stamp) + " (line " + std::to_string(line_of_stamp_[at]) + ") lies between the " +
           (length == 60 ? std::string("hourly") : std::to_string(length) + "-minute") + " bars of the day (" +
           ClockText(on_grid) + ", " + ClockText(on_grid + length) + ", ...)";
  }
  Placed placed;
  DayReadings& day = placed.day;
  day.layout = layout_;
  day.readings.assign(static_cast<size_t>(slots_), std::nullopt);
  day.volumes.assign(static_cast<size_t>(slots_ - 1), 0.0f);

  const int opening_stamp = Opening() + (bar_end_ ? length : 0);
  const size_t at = static_cast<size_t>(opening_stamp - Opening());
  if (at < open_of_stamp_.size() && line_of_stamp_[at] != 0 && !(grid.on_the_hour && bar_end_)) {
    day.readings[0] = open_of_stamp_[at];
  }

  for (size_t k = 0; k < periods_.size(); ++k) {
    const Period& p = periods_[k];
    const int slot = static_cast<int>(k) + 1;  // the period from this slot's time to the next
    if (bar_end_ && length > Reading(slot + 1) - Reading(slot)) {
      placed.outside += p.bars;  // a bar longer than the period begins before the opening
      continue;
    }
    placed.shares += p.shares;
    if (early_close && Reading(slot) >= kEarlyCloseMinute) {
      placed.after_early_close += p.bars;
      placed.shares_passed += p.shares;
      continue;
    }
    if (p.bars == 0) continue;
    day.readings[k + 1] = p.close;
    day.volumes[k] = ThousandsOfShares(p.shares);
  }
  placed.without_opening_hour = grid.on_the_hour && !day.readings[1];
  return placed;
}

}  // namespace velmorance::datatool
