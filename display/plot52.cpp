// The 52-week plot: for each of the 52 weeks ending with the cursor's week, the five daily
// closes as a small figure of marks and the week's volume as a bar.
#include <array>

#include "display/monthline.h"
#include "display/plot_common.h"
#include "display/plots.h"

namespace velmorance {

namespace {

constexpr int kWeeks = 52;
constexpr int kDays = 5;

// The five daily closes of a week: each day's latest non-zero hour, and a Friday without
// trading takes the latest earlier close of the week.
std::array<float, kDays + 1> WeekCloses(Record price, int record_length, int per_day) {
  std::array<std::array<float, kMaxBarValues + 1>, kDays + 1> grid{};
  const int values = record_length / 4;
  for (int k = 1; k <= values; ++k) {
    const int day = (k - 1) / per_day + 1;
    const int hour = (k - 1) % per_day + 1;
    if (day <= kDays && hour <= kMaxBarValues) {
      grid[static_cast<size_t>(day)][static_cast<size_t>(hour)] = RecordValue(price, k);
    }
  }
  std::array<float, kDays + 1> closes{};
  for (int d = 1; d <= kDays; ++d) {
    plot::FillLastHour(grid[static_cast<size_t>(d)].data(), per_day);
    closes[static_cast<size_t>(d)] = grid[static_cast<size_t>(d)][static_cast<size_t>(per_day)];
  }
  plot::FillLastHour(closes.data(), kDays);
  return closes;
}

void GatherWeeks52(DataStore& store, PlotTables& t) {
  const int empty = plot::GatherWeeks(
      store, kWeeks,
      [&](int slot, const OpenPair& o, Record price, Record volume) {
        const auto closes = WeekCloses(price, o.PriceRecordLength, o.PricesPerDay);
        auto& bar = t.BarTable[static_cast<size_t>(slot)];
        for (int d = 1; d <= kDays; ++d) bar[static_cast<size_t>(d)] = closes[static_cast<size_t>(d)];
        bar[0] = kDays;
        float sum = 0.0f;
        const int volumes = (o.VolumeRecordLength - 8) / 4;
        for (int k = 1; k <= volumes; ++k) sum = sum + RecordValue(volume, k);
        if (slot == kWeeks) t.PlotDate = RecordWeekDate(volume);
        t.VolumeTable[static_cast<size_t>(slot)] = sum;
      });
  plot::ClearSlots(t, empty);
}

const plot::PlotKind kPlot52{
    DisplayMode::Weeks52,
    "Reading files for 52-week plot . . .",
    GatherWeeks52,
    MonthLine52,
    {kWeeks, 58, 526, 53.0f, 0.75f, 0.1f, false, 59},
    Footer52Weeks,
};

}  // namespace

void Plot52Weeks(Screen& screen, DataStore& store, PlotTables& tables, float vertical_scale, const PlotHook& over) {
  plot::DrawPlot(kPlot52, screen, store, tables, vertical_scale, over);
}

void Footer52Weeks(TextConsole& console, const PlotTables& tables) {
  plot::PrintFooter(console, tables, "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, ");
}

}  // namespace velmorance
