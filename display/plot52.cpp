// The 52-week plot: for each of the 52 weeks ending with the cursor's week, the five daily
// closes as a small figure of marks and the week's volume as a bar.
#include <algorithm>
#include <array>

#include "display/monthline.h"
#include "display/plot_common.h"
#include "display/plots.h"

namespace velmorance {

namespace {

constexpr int kWeeks = 52;
constexpr int kDays = 5;

// A day's close: the latest of its hours that is not 0, else its first hour (FillLastHour's
// rule). Hours past the most a bar holds count as 0.
float DayClose(const WeekView& week, int day) {
  const int per_day = week.PricesPerDay();
  const int hours = std::min(per_day, kMaxBarValues);
  auto hour_value = [&](int hour) { return hour <= hours ? week.Price(day, hour) : 0.0f; };
  for (int hour = per_day; hour > 1; --hour) {
    if (const float v = hour_value(hour); v != 0) return v;
  }
  return hour_value(1);
}

// The five daily closes of a week; a Friday without trading takes the latest earlier close of
// the week.
std::array<float, kDays + 1> WeekCloses(const WeekView& week) {
  std::array<float, kDays + 1> closes{};
  for (int d = 1; d <= kDays; ++d) closes[static_cast<size_t>(d)] = DayClose(week, d);
  plot::FillLastHour(closes.data(), kDays);
  return closes;
}

void GatherWeeks52(const WeeksRead& read, PlotTables& t) {
  int slot = read.empty;
  for (const WeekView& week : read.weeks) {
    ++slot;
    const auto closes = WeekCloses(week);
    auto& bar = t.BarTable[static_cast<size_t>(slot)];
    for (int d = 1; d <= kDays; ++d) bar[static_cast<size_t>(d)] = closes[static_cast<size_t>(d)];
    bar[0] = kDays;
    float sum = 0.0f;
    for (int d = 1; d <= kDays; ++d) {
      for (int h = 1; h <= week.VolumesPerDay(); ++h) sum = sum + week.Volume(d, h);
    }
    t.SlotWeekDate[static_cast<size_t>(slot)] = week.WeekDate();
    if (slot == kWeeks) t.PlotDate = t.SlotWeekDate[static_cast<size_t>(slot)];
    t.VolumeTable[static_cast<size_t>(slot)] = sum;
  }
  plot::ClearSlots(t, read.empty);
}

const plot::PlotKind kPlot52{
    .reading_text = "Reading files for 52-week plot . . .",
    .weeks = kWeeks,
    .gather = GatherWeeks52,
    .month_line = MonthLine52,
    .layout = {.slots = kWeeks,
               .left_px = 58,
               .right_px = 526,
               .world_right = 53.0f,
               .mark_width = 0.75f,
               .tick_per_value = 0.1f,
               .bar_needs_volume = false,
               .label_blanks = 59},
    .footer = Footer52Weeks,
};

}  // namespace

int16_t Plot52Weeks(Screen& screen, const DataStore& store, PlotTables& tables, float vertical_scale) {
  return plot::DrawPlot(kPlot52, screen, store, tables, vertical_scale);
}

void Footer52Weeks(TextConsole& console, const PlotTables& tables) {
  plot::PrintFooter(console, tables, "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, ");
}

}  // namespace velmorance
