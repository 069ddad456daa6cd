// The readout of a plot's slots: `,` and `.` (or `<` and `>`) step a mark over the plot from its
// last point, one slot back or forward, and the footer's first row names the slot's date and
// values. Any other key puts the footer and the slot back and then does what it does.
#include <algorithm>

#include "display/readout.h"
#include "overlay/userfile.h"
#include "shell/key_table.h"
#include "shell/shell.h"

namespace velmorance {

namespace {

constexpr int kReadoutRow = 21;

void ShowReadout(RunState& run, const DisplayKind& shown, int slot) {
  TextConsole& t = run.screen.console;
  const std::optional<float> user = MarkedValue(run.user, run.store, shown, slot);
  std::string line = SlotReadout(shown.slot_kind, run.display.plot, slot, user);
  line.resize(80, ' ');  // the whole row; the wrap it leaves pending ends with the move below
  ToggleSlotMark(run.screen.graphics, run.display.VerticalScale, slot);
  t.MoveCursor(kReadoutRow, 1);
  t.PrintText(line, LineEnding::Stay);
  t.MoveCursor(24, 1);  // where the plot left the cursor
}

void EndReadout(RunState& run, int slot) {
  ToggleSlotMark(run.screen.graphics, run.display.VerticalScale, slot);
  RestoreFooter(run.screen.console, run.display);
}

}  // namespace

Next ReadSlots(RunState& run) {
  const DisplayKind* shown = DisplayFor(run.display.DspN);
  if (!shown || !shown->graphics || shown->slot_kind == SlotKind::None) return Next::Stay();
  const int first = FirstSlotWithData(run.display.plot, shown->slots);
  if (first == 0) return Next::Stay();  // a plot without data has no slot to read
  int slot = shown->slots;              // the display's last point, whichever way the first key steps
  for (;;) {
    ShowReadout(run, *shown, slot);
    const Answer<KeyText> key = run.screen.console.NextKeyBlocking();
    EndReadout(run, slot);
    if (key.ended()) return key.end();
    const KeyBinding* binding = BindingFor(*key);
    if (!binding || binding->command != Command::ReadSlot) return HandleKey(run, *key);
    slot = std::clamp(slot + binding->steps, first, shown->slots);
  }
}

}  // namespace velmorance
