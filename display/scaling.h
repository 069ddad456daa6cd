// The axis scaling shared by the two plots, as pure functions over the plot tables.
#pragma once

#include "display/plot_tables.h"

namespace velmorance {

// The height of the price window for a data range: the first entry of the table
// 70, 140, 280, 560, 700, 1400, 2800, 5600 that is at least the range. Larger ranges
// continue the same pattern a decade up (7000, 14000, 28000, 56000, 70000, ...), so the
// window always holds the data and its 14 label steps stay whole multiples of 5.
float WindowHeightFor(float range);

struct AxisScaling {
  PriceScale price;
  float VolumeTop = 0;
  // False when no slot holds a usable price (none above 0): the price window is then
  // 0 to 70 with labels 70 down to 0, and the plot draws no price marks.
  bool PricesPresent = false;
};

// Scales slots 1..slots of the tables. Every intermediate is a single-precision value.
AxisScaling ComputePlotAxes(const PlotTables& tables, int slots);

}  // namespace velmorance
