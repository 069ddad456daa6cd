// The plot tables: what the gathering fills and the panels draw.
#pragma once

#include <array>
#include <cmath>
#include <string>

namespace velmorance {

inline constexpr int kMaxSlots = 60;
inline constexpr int kMaxBarValues = 9;

struct PriceScale {
  float TopLabel = 0;
  float LabelStep = 0;
  float WindowBottom = 0;
  float WindowRange = 0;
};

struct PlotTables {
  // BarTable[s][0] is the slot's count (a real, rounded when read), [1..count] its values.
  std::array<std::array<float, kMaxBarValues + 1>, kMaxSlots + 1> BarTable{};
  std::array<float, kMaxSlots + 1> VolumeTable{};  // index 1..slots
  PriceScale scale;
  float VolumeTop = 0;
  // False when no plotted slot held a price above 0: the price window is then 0 to 70 and
  // the plot draws no price marks.
  bool PricesPresent = false;
  std::string PlotDate;
  // The WeekDate of the week each slot lies in (a week slot's own, a day slot's week's); empty
  // for a slot the data does not reach. What a readout of the slot names.
  std::array<std::string, kMaxSlots + 1> SlotWeekDate{};
};

// A slot's count as the table holds it (a real) rounded to the nearest integer, halves to even,
// and held to 0..kMaxBarValues.
inline int SlotCount(float count) {
  const float r = std::nearbyint(count);
  if (!(r > 0)) return 0;
  return r > kMaxBarValues ? kMaxBarValues : static_cast<int>(r);
}

}  // namespace velmorance
