// The table of the displays: one row says all that the layers above need of a display, so that
// the shell's chooser and dispatch and the overlay look a display up instead of naming it. A
// new display is its own file (its draw and its footer) and one row in displays.cpp, which gives
// its DspN number and declares the draw (and footer) beside the row.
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

// What a row's draw is: it draws the display of the store's cursor and returns the entry its
// reading ended in, which the shell hands back to the store (DataStore::ReadingEndedIn). A
// display's file declares its draw by this type before defining it (`DisplayDraw DrawX;`), so
// the compiler holds the definition to the declaration beside the row.
using DisplayDraw = int16_t(Screen& screen, const DataStore& store, DisplayState& display);
// What a row's footer is: the rows below a plot that the F2 dialog writes over and then puts back.
using DisplayFooter = void(TextConsole& console, const PlotTables& tables);

struct DisplayKind {
  DisplayMode mode;                // the DspN that selects it
  char chooser_key;                // the chooser's letter for it (upper case; either case chooses)
  std::string_view chooser_label;  // its line in the chooser, before " (hit W)"
  bool graphics;                   // drawn in a graphics mode (9, else 2) rather than in text mode
  DisplayDraw* draw;               // never null
  DisplayFooter* footer;           // null for a display without a footer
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
