// The displays: the hourly listing of one week, the 52-week plot and the 60-day plot. Each
// asks the data store for its weeks (it never moves the cursor) and draws through the screen
// services; the plots keep their tables here. display/displays.h describes each display as a
// row of one table; what is laid over a finished plot (the user's own numbers) is drawn by a
// higher layer after the plot, so the displays know nothing of it.
#pragma once

#include <cstdint>

#include "display/plot_tables.h"

namespace velmorance {

// The display mode held in DspN, a number. The names are those of the displays that other code
// names; any other display's row gives its own number (DisplayMode{N}), with no name here.
enum class DisplayMode : int16_t { List = 0, Weeks52 = 52, Days60 = 60 };

struct DisplayState {
  DisplayMode DspN = DisplayMode::List;
  float VerticalScale = 1.0f;  // 1 in mode 9, 200 / 350 in mode 2
  PlotTables plot;
};

}  // namespace velmorance
