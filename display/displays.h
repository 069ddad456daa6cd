// The table of the displays: one row says all that the layers above need of a display, so that
// the shell's chooser and dispatch and the overlay look a display up instead of naming it. A
// new display is its own file (its draw and its footer), its DspN number and one row here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "display/display.h"
#include "screen/screen.h"
#include "store/store.h"

namespace velmorance {

// What the user's markers sit on over a display: one per plotted week, one per trading day.
enum class SlotKind { None, Week, Day };

struct DisplayKind {
  DisplayMode mode;                // the DspN that selects it
  char chooser_key;                // the chooser's letter for it (upper case; either case chooses)
  std::string_view chooser_label;  // its line in the chooser, before " (hit W)"
  bool graphics;                   // drawn in a graphics mode (9, else 2) rather than in text mode
  // Draws the display of the store's cursor. Returns the entry its reading ended in, which the
  // shell hands back to the store (DataStore::ReadingEndedIn).
  int16_t (*draw)(Screen& screen, const DataStore& store, DisplayState& display);
  // The rows below a plot that the F2 dialog writes over and then puts back; null for none.
  void (*footer)(TextConsole& console, const PlotTables& tables);
  SlotKind slot_kind;  // where the overlay's markers go
  int slots;           // how many slots the display shows
  bool overlay;        // whether a UserFile (F2) is laid over it
};

// Every display, in the chooser's order.
std::span<const DisplayKind> Displays();
// The display of a DspN; null when no display has it.
const DisplayKind* DisplayFor(DisplayMode mode);
// The display a chooser key selects (either case); null for any other key.
const DisplayKind* DisplayForKey(char key);
// The display shown when no graphics mode can be opened: the first one in text mode.
const DisplayKind& TextDisplay();

}  // namespace velmorance
