// The readout of one slot of a plot on the screen: the line that names its date and values,
// for the footer's first row, and the mark that shows which slot it is.
#pragma once

#include <optional>
#include <string>

#include "display/displays.h"
#include "screen/graphics.h"

namespace velmorance {

// The oldest slot the data reaches (a plot may reach back before the data's first week); 0
// when no slot holds data.
int FirstSlotWithData(const PlotTables& tables, int slots);

// The slot's line, at most 80 columns: on a plot of weeks "Week of 10-19-87: close 1,950.76
// volume 1,555 mil.", on a plot of days "Mon 10-19-87: open 2,125.96  close 1,738.74  volume
// 589 mil.", then "  user 1,234.50" for the value the open user file marks there, left out
// where the line would grow too long. A day without trading says so.
std::string SlotReadout(SlotKind kind, const PlotTables& tables, int slot, std::optional<float> user_value);

// Flips the pixels of a slot's columns in both panels of the plot on the screen (the price
// panel's viewport and world window still in force, as a plot leaves them); a second call puts
// them back.
void ToggleSlotMark(GraphicsScreen& graphics, float vertical_scale, int slot);

}  // namespace velmorance
