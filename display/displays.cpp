// The rows of the display table.
#include "display/displays.h"

#include "base/ascii.h"
#include "display/listing.h"
#include "display/plots.h"

namespace velmorance {

// A display with no header of its own declares its draw (and footer) here, beside the table, by
// the row's types: `DisplayDraw DrawX;` in namespace velmorance, and gives its row its own DspN
// number, `.mode = DisplayMode{N}`.

namespace {

// In the chooser's order; the table is as long as its rows.
const DisplayKind kDisplays[] = {
    {.mode = DisplayMode::Weeks52,
     .chooser_key = 'W',
     .chooser_label = "Plot 52 Weeks",
     .graphics = true,
     .draw = [](Screen& s, const DataStore& store, DisplayState& d) {
       return Plot52Weeks(s, store, d.plot, d.VerticalScale);
     },
     .footer = Footer52Weeks,
     .slot_kind = SlotKind::Week,
     .slots = 52,
     .overlay = true},
    {.mode = DisplayMode::Days60,
     .chooser_key = 'D',
     .chooser_label = "Plot 60 Days",
     .graphics = true,
     .draw = [](Screen& s, const DataStore& store, DisplayState& d) {
       return Plot60Days(s, store, d.plot, d.VerticalScale);
     },
     .footer = Footer60Days,
     .slot_kind = SlotKind::Day,
     .slots = 60,
     .overlay = true},
    {.mode = DisplayMode::List,
     .chooser_key = 'L',
     .chooser_label = "List hourly data",
     .graphics = false,
     .draw = [](Screen& s, const DataStore& store, DisplayState&) { return HourlyListing(s.console, store); },
     .footer = nullptr,
     .slot_kind = SlotKind::None,
     .slots = 0,
     .overlay = false},
};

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
    if (!d.graphics) return d;
  }
  return kDisplays[0];  // every table holds a text display; should it not, the first
}

}  // namespace velmorance
