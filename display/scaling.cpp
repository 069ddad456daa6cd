// ScalePlotAxes: the price window with its 15 labels, and the top of the volume panel.
// Every intermediate is stored in a float before it is used again, and floor is explicit,
// so that the labels come out exactly as the single-precision arithmetic gives them.
#include "display/scaling.h"

#include <array>
#include <cmath>

#include "display/plots.h"

namespace velmorance {

namespace {

constexpr float kStartMin = 1e30f;
constexpr float kPriceGrain = 5.0f;
constexpr float kVolumeGrain = 10000.0f;

}  // namespace

float WindowHeightFor(float range) {
  // One decade of the table; the table itself is decades 0 and 1.
  static constexpr std::array<float, 4> kDecade = {70.0f, 140.0f, 280.0f, 560.0f};
  float decade = 1.0f;
  for (;;) {
    for (float base : kDecade) {
      const float height = base * decade;
      // An infinite height ends the search for any range (it holds everything).
      if (height >= range || std::isinf(height)) return height;
    }
    decade = decade * 10.0f;
  }
}

AxisScaling ComputePlotAxes(const PlotTables& t, int slots) {
  if (slots > kMaxSlots) slots = kMaxSlots;

  // 1. Extremes. Zeros never set the minimum; empty slots give no prices but their
  //    volume still takes part. Values that are not finite are not data and are left out.
  float max = 0.0f, min = kStartMin, vol_max = 0.0f;
  bool any_positive = false;
  for (int s = 1; s <= slots; ++s) {
    const auto& bar = t.BarTable[static_cast<size_t>(s)];
    const int n = SlotCount(bar[0]);
    for (int j = 1; j <= n; ++j) {
      const float v = bar[static_cast<size_t>(j)];
      if (!std::isfinite(v)) continue;
      if (v > max) max = v;
      if (v < min && v > 0) min = v;
      if (v > 0) any_positive = true;
    }
    const float vol = t.VolumeTable[static_cast<size_t>(s)];
    if (std::isfinite(vol) && vol > vol_max) vol_max = vol;
  }

  AxisScaling out;

  // 3. Volume top: the multiple of 10000 next above the largest volume.
  const float vol_q = vol_max / kVolumeGrain;
  const float vol_f = std::floor(vol_q);
  const float vol_m = vol_f * kVolumeGrain;
  out.VolumeTop = vol_m + kVolumeGrain;

  if (any_positive) {
    // 2. Price bounds on the grain of 5.
    const float max_q = max / kPriceGrain;
    const float max_f = std::floor(max_q);
    const float max_m = max_f * kPriceGrain;
    const float top = max_m + kPriceGrain;
    const float min_q = min / kPriceGrain;
    const float min_f = std::floor(min_q);
    const float min_m = min_f * kPriceGrain;
    const float bottom = min_m - kPriceGrain;
    const float range = top - bottom;

    // 4. Window height; 5. placement, the smaller share of the slack above the data.
    const float window = WindowHeightFor(range);
    const float slack = window - range;
    const float slack_q = slack / 10.0f;
    const float slack_f = std::floor(slack_q);
    const float shift = slack_f * 5.0f;
    const float below = slack - shift;

    PriceScale p;
    p.WindowRange = window;
    p.TopLabel = top + shift;
    p.WindowBottom = bottom - below;
    p.LabelStep = window / 14.0f;
    // Values near the top of the float range give no window that can be drawn.
    if (std::isfinite(p.TopLabel) && std::isfinite(p.WindowBottom) && p.TopLabel > p.WindowBottom) {
      out.price = p;
      out.PricesPresent = true;
      return out;
    }
  }

  // No usable price: a plain window of 0 to 70.
  out.price = PriceScale{70.0f, 5.0f, 0.0f, 70.0f};
  out.PricesPresent = false;
  return out;
}

void ScalePlotAxes(PlotTables& tables, int slots) {
  const AxisScaling a = ComputePlotAxes(tables, slots);
  tables.scale = a.price;
  tables.VolumeTop = a.VolumeTop;
  tables.PricesPresent = a.PricesPresent;
}

}  // namespace velmorance
