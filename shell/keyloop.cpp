// The key loop and the display dispatch.
#include "display/listing.h"
#include "display/plots.h"
#include "overlay/userfile.h"
#include "shell/shell.h"

namespace velmorance {

void HandleKey(Session& s, const KeyText& k) {
  // The whole-text tests come first, so an extended key never matches a digit.
  if (k == "X" || k == "x") ShowClosingScreen(s);
  if (k == "8") return MoveWeeks(s, -4);
  if (k == "2") return MoveWeeks(s, +4);
  if (k == "4") return MoveWeeks(s, -1);
  if (k == "6") return MoveWeeks(s, +1);
  if (k == "9") return MoveWeeks(s, -52);
  if (k == "3") return MoveWeeks(s, +52);
  if (k.size() < 2) return;
  switch (k[1]) {
    case scan::Up: return MoveWeeks(s, -4);
    case scan::Down: return MoveWeeks(s, +4);
    case scan::Left: return MoveWeeks(s, -1);
    case scan::Right: return MoveWeeks(s, +1);
    case scan::PgUp: return MoveWeeks(s, -52);
    case scan::PgDn: return MoveWeeks(s, +52);
    case scan::F1: return ChooseDisplayMode(s);
    case scan::F2: return UserFileDialog(s);
    default: return;
  }
}

void KeyLoop(Session& s) {
  // Blocks on the keyboard between keys: an idle program uses no CPU.
  for (;;) HandleKey(s, s.console.NextKeyBlocking());
}

void ShowDisplay(Session& s) {
  switch (s.DspN) {
    case kList: return HourlyListing(s);
    case kWeeks52: return Plot52Weeks(s);
    case kDays60: return Plot60Days(s);
    default:
      s.console.PrintText("DspN% not properly defined!  ABNORMAL EXIT", LineEnding::EndLine);
      throw ProgramExit{0};
  }
}

}  // namespace velmorance
