// The rows of the display table.
#include "display/displays.h"

#include <array>

#include "base/ascii.h"
#include "display/listing.h"
#include "display/plots.h"

namespace velmorance {

namespace {

// The lookups below scan from the top, so if two rows shared a mode or a key the first would win.
// The lambdas capture nothing, which lets each convert to the plain function pointer in the draw
// field.
const std::array<DisplayKind, 3> kDisplays{{
    {DisplayMode::Weeks52, 'W', "Plot 52 Weeks", true,
     [](Screen& s, const DataStore& store, DisplayState& d) {
       return Plot52Weeks(s, store, d.plot, d.VerticalScale);
     },
     Footer52Weeks, SlotKind::Week, 52, true},
    {DisplayMode::Days60, 'D', "Plot 60 Days", true,
     [](Screen& s, const DataStore& store, DisplayState& d) { return Plot60Days(s, store, d.plot, d.VerticalScale); },
     Footer60Days, SlotKind::Day, 60, true},
    {DisplayMode::List, 'L', "List hourly data", false,
     [](Screen& s, const DataStore& store, DisplayState&) { return HourlyListing(s.console, store); }, nullptr,
     SlotKind::None, 0, false},
}};

}  // namespace

std::span<const DisplayKind> Displays() { return kDisplays; }

// The result points into the constant table, so it stays valid for the whole run; a caller must
// test it for null, as RestoreFooter does.
const DisplayKind* DisplayFor(DisplayMode mode) {
  for (const DisplayKind& d : kDisplays) {
    if (d.mode == mode) return &d;
  }
  return nullptr;
}

const DisplayKind* DisplayForKey(char key) {
  for (const DisplayKind& d : kDisplays) {
    if (LowerAscii(d.chooser_key) == LowerAscii(key)) return &d;
  }
  return nullptr;
}

const DisplayKind& TextDisplay() {
  for (const DisplayKind& d : kDisplays) {
    // With the present rows this passes over W and D and stops at L.
    if (!d.graphics) return d;
  }
  return kDisplays.front();  // every table holds a text display; should it not, the first
}

}  // namespace velmorance
