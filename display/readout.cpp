#include "display/readout.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "display/plot_common.h"
#include "screen/format.h"
#include "store/year_dates.h"

namespace velmorance {

namespace {

constexpr size_t kColumns = 80;
constexpr int kDaysShown = 5;

// A value as the footers write numbers: thousands separated, two decimals.
std::string Price(float value) {
  const double exact[] = {value};
  std::string text = FormatUsing("###,###,###,###.##", exact);
  return text.substr(text.find_first_not_of(' '));
}

// A volume in thousands of shares, as millions.
std::string Millions(float thousands) {
  const double exact[] = {RoundHalfEven(thousands / 1000.0)};
  std::string text = FormatUsing("###,###,###,###", exact);
  return text.substr(text.find_first_not_of(' ')) + " mil.";
}

// The day a slot stands for: a week slot's Monday, a day slot's own day.
std::optional<Date> SlotDay(SlotKind kind, const PlotTables& t, int slot) {
  const std::optional<Date> week_date = ParseWeekDate(t.SlotWeekDate[static_cast<size_t>(slot)]);
  if (!week_date) return std::nullopt;
  const int day = kind == SlotKind::Day ? (slot - 1) % kDaysShown : 0;
  return *week_date - std::chrono::days{7 - day};
}

}  // namespace

int FirstSlotWithData(const PlotTables& tables, int slots) {
  for (int slot = 1; slot <= slots; ++slot) {
    if (!tables.SlotWeekDate[static_cast<size_t>(slot)].empty()) return slot;
  }
  return 0;
}

std::string SlotReadout(SlotKind kind, const PlotTables& t, int slot, std::optional<float> user_value) {
  const std::optional<Date> day = SlotDay(kind, t, slot);
  if (!day) return "No data for this slot.";
  const auto& bar = t.BarTable[static_cast<size_t>(slot)];
  const int count = SlotCount(bar[0]);
  const float volume = t.VolumeTable[static_cast<size_t>(slot)];
  const float close = count > 0 ? bar[static_cast<size_t>(count)] : 0.0f;

  std::string line;
  if (kind == SlotKind::Day) {
    line = std::string(WeekdayName(WeekdayOf(*day))).substr(0, 3) + " " + WeekDateText(*day) + ":";
    if (close == 0 && volume == 0) return line + " no trading";
    line += " open " + Price(count > 0 ? bar[1] : 0.0f) + "  close " + Price(close);
  } else {
    line = "Week of " + WeekDateText(*day) + ":";
    if (close == 0 && volume == 0) return line + " no trading";
    line += " close " + Price(close);
  }
  line += "  volume " + Millions(volume);
  if (user_value) {
    const std::string user = "  user " + Price(*user_value);
    if (line.size() + user.size() <= kColumns) line += user;
  }
  if (line.size() > kColumns) line.resize(kColumns);
  return line;
}

void ToggleSlotMark(GraphicsScreen& g, float vertical_scale, int slot) {
  // The slot runs from its world x to the next slot's; the volume panel lies under the same
  // columns as the price panel whose viewport is in force.
  const Viewport& price = g.viewport();
  const int left = g.WorldToPixel(static_cast<float>(slot), 0.0f).first;
  const int right = std::min(g.WorldToPixel(static_cast<float>(slot + 1), 0.0f).first - 1, price.right);
  g.InvertRect(left, price.top, right, price.bottom);
  g.InvertRect(left, plot::ScaledY(vertical_scale, plot::kVolumeTopY), right,
               plot::ScaledY(vertical_scale, plot::kVolumeBottomY));
}

}  // namespace velmorance
