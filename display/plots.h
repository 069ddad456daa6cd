// The two plots: the 52 weeks or the 60 trading days that end with the cursor's week.
#pragma once

#include "display/display.h"
#include "screen/screen.h"
#include "store/store.h"

namespace velmorance {

void ScalePlotAxes(PlotTables& tables, int slots);  // over slots 1..slots
// Each plot asks the store for the weeks that end with the cursor's week, draws and prints its
// footer, leaving its price panel's viewport and world window in force for what is laid over
// it. Returns the catalogue entry the reading ended in (the earliest read).
int16_t Plot52Weeks(Screen& screen, const DataStore& store, PlotTables& tables, float vertical_scale);
int16_t Plot60Days(Screen& screen, const DataStore& store, PlotTables& tables, float vertical_scale);
void Footer52Weeks(TextConsole& console, const PlotTables& tables);
void Footer60Days(TextConsole& console, const PlotTables& tables);

}  // namespace velmorance
