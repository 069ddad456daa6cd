// The displays: the hourly listing of one week, the 52-week plot and the 60-day plot. Each
// reads its weeks through the data store and draws through the screen services; the plots keep
// their tables here. What is laid over a finished plot (the user's own numbers) reaches the
// plot through a PlotHook that a higher layer fills, so the displays know nothing of it.
#pragma once

#include <cstdint>
#include <functional>

#include "display/plot_tables.h"

namespace velmorance {

// The display mode held in DspN: the values are the program's own numbers for them.
enum class DisplayMode : int16_t { List = 0, Weeks52 = 52, Days60 = 60 };

struct DisplayState {
  DisplayMode DspN = DisplayMode::List;
  float VerticalScale = 1.0f;  // 1 in mode 9, 200 / 350 in mode 2
  PlotTables plot;
};

// Called when a plot is drawn, with its price panel's viewport and world window in force.
using PlotHook = std::function<void(DisplayMode plotted)>;

}  // namespace velmorance
