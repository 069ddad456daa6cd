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

void GatherDays60(DataStore& store, PlotTables& t) {
  for (int slot = 1; slot <= kSlots; ++slot) t.VolumeTable[static_cast<size_t>(slot)] = 0;
  const int empty_weeks = plot::GatherWeeks(
      store, kWeeks,
      [&](int position, const OpenPair& o, Record price, Record volume) {
        const int day_base = (position - 1) * kDays;
        const int per_day = o.PricesPerDay < kMaxBarValues ? o.PricesPerDay : kMaxBarValues;
        // Each day's values in time order; the last one filled from the day's own hours only.
        const int values = o.PriceRecordLength / 4;
        for (int k = 1; k <= values; ++k) {
          const int day = (k - 1) / o.PricesPerDay + 1;
          const int hour = (k - 1) % o.PricesPerDay + 1;
          if (day <= kDays && hour <= per_day) {
            t.BarTable[static_cast<size_t>(day_base + day)][static_cast<size_t>(hour)] = RecordValue(price, k);
          }
        }
        for (int d = 1; d <= kDays; ++d) {
          auto& bar = t.BarTable[static_cast<size_t>(day_base + d)];
          plot::FillLastHour(bar.data(), per_day);
          bar[0] = static_cast<float>(per_day);
        }
        const int volumes = (o.VolumeRecordLength - 8) / 4;
        for (int k = 1; k <= volumes; ++k) {
          const int day = (k - 1) / o.VolumesPerDay + 1;
          if (day > kDays) break;
          float& sum = t.VolumeTable[static_cast<size_t>(day_base + day)];
          sum = sum + RecordValue(volume, k);
        }
        if (day_base + kDays == kSlots) t.PlotDate = RecordWeekDate(volume);
      });
  plot::ClearSlots(t, empty_weeks * kDays);
}

const plot::PlotKind kPlot60{
    DisplayMode::Days60,
    "Reading files for 60-day plot . . .",
    GatherDays60,
    MonthLine60,
    {kSlots, 56, 536, 61.0f, 0.7f, 0.12f, true, 60},
    Footer60Days,
};

}  // namespace

void Plot60Days(Screen& screen, DataStore& store, PlotTables& tables, float vertical_scale, const PlotHook& over) {
  plot::DrawPlot(kPlot60, screen, store, tables, vertical_scale, over);
}

void Footer60Days(TextConsole& console, const PlotTables& tables) {
  plot::PrintFooter(console, tables, "60-Day Plot of DJIA.  Last point is the Friday BEFORE Monday, ");
}

}  // namespace velmorance
