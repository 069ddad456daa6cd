// The two plots: the 52 weeks or the 60 trading days that end with the cursor's week.
#pragma once

#include "display/display.h"
#include "screen/screen.h"
#include "store/store.h"

namespace velmorance {

void ScalePlotAxes(PlotTables& tables, int slots);  // over slots 1..slots
// Each plot reads its weeks through the store (opening earlier years as it goes; OpenYear stays
// where the reading ended, the cursor is restored), draws, prints its footer, then calls `over`.
void Plot52Weeks(Screen& screen, DataStore& store, PlotTables& tables, float vertical_scale, const PlotHook& over);
void Plot60Days(Screen& screen, DataStore& store, PlotTables& tables, float vertical_scale, const PlotHook& over);
void Footer52Weeks(TextConsole& console, const PlotTables& tables);
void Footer60Days(TextConsole& console, const PlotTables& tables);

}  // namespace velmorance
