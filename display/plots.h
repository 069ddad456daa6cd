// The two plots, their shared tables and the axis scaling.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmorance {

struct Session;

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
};

void ScalePlotAxes(Session& s);  // over slots 1..DspN
void Plot52Weeks(Session& s);
void Plot60Days(Session& s);
void Footer52Weeks(Session& s);
void Footer60Days(Session& s);

}  // namespace velmorance
