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
// rule), read straight from the record. Hours past the record, or past the most a bar holds,
// count as 0.
float DayClose(Record price, int values, int day, int per_day) {
  const int hours = std::min(per_day, kMaxBarValues);
  auto hour_value = [&](int hour) {
    const int k = (day - 1) * per_day + hour;  // the record holds the days one after the other
    return hour <= hours && k <= values ? RecordValue(price, k) : 0.0f;
  };
  for (int hour = per_day; hour > 1; --hour) {
    if (const float v = hour_value(hour); v != 0) return v;
  }
  return hour_value(1);
}

// The five daily closes of a week; a Friday without trading takes the latest earlier close of
// the week.
std::array<float, kDays + 1> WeekCloses(Record price, int record_length, int per_day) {
  std::array<float, kDays + 1> closes{};
  for (int d = 1; d <= kDays; ++d) closes[static_cast<size_t>(d)] = DayClose(price, record_length / 4, d, per_day);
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
