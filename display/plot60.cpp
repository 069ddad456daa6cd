// The 60-day plot: for each of the 60 trading days ending with the Friday of the cursor's
// week, the opening, hourly and last values as a small figure of marks and the day's
// volume as a bar.
#include "display/monthline.h"
#include "display/plot_common.h"
#include "display/plots.h"

namespace velmorance {

namespace {

constexpr int kWeeks = 12;
constexpr int kDays = 5;
constexpr int kSlots = kWeeks * kDays;

void GatherDays60(const WeeksRead& read, PlotTables& t) {
  for (int slot = 1; slot <= kSlots; ++slot) t.VolumeTable[static_cast<size_t>(slot)] = 0;
  int position = read.empty;
  for (const WeekView& week : read.weeks) {
    const int day_base = position++ * kDays;
    const int per_day = week.PricesPerDay() < kMaxBarValues ? week.PricesPerDay() : kMaxBarValues;
    // Each day's values in time order; the last one filled from the day's own hours only.
    for (int day = 1; day <= kDays; ++day) {
      auto& bar = t.BarTable[static_cast<size_t>(day_base + day)];
      for (int hour = 1; hour <= per_day; ++hour) bar[static_cast<size_t>(hour)] = week.Price(day, hour);
      plot::FillLastHour(bar.data(), per_day);
      bar[0] = static_cast<float>(per_day);
    }
    for (int day = 1; day <= kDays; ++day) {
      float& sum = t.VolumeTable[static_cast<size_t>(day_base + day)];
      for (int hour = 1; hour <= week.VolumesPerDay(); ++hour) sum = sum + week.Volume(day, hour);
    }
    const std::string week_date = week.WeekDate();
    for (int day = 1; day <= kDays; ++day) t.SlotWeekDate[static_cast<size_t>(day_base + day)] = week_date;
    if (day_base + kDays == kSlots) t.PlotDate = week_date;
  }
  plot::ClearSlots(t, read.empty * kDays);
}

const plot::PlotKind kPlot60{
    .reading_text = "Reading files for 60-day plot . . .",
    .weeks = kWeeks,
    .gather = GatherDays60,
    .month_line = MonthLine60,
    .layout = {.slots = kSlots,
               .left_px = 56,
               .right_px = 536,
               .world_right = 61.0f,
               .mark_width = 0.7f,
               .tick_per_value = 0.12f,
               .bar_needs_volume = true,
               .label_blanks = 60},
    .footer = Footer60Days,
};

}  // namespace

int16_t Plot60Days(Screen& screen, const DataStore& store, PlotTables& tables, float vertical_scale) {
  return plot::DrawPlot(kPlot60, screen, store, tables, vertical_scale);
}

void Footer60Days(TextConsole& console, const PlotTables& tables) {
  plot::PrintFooter(console, tables, "60-Day Plot of DJIA.  Last point is the Friday BEFORE Monday, ");
}

}  // namespace velmorance
