// The display-mode chooser: W, D or L, the switch of screen mode, and the first redraw.
#include "shell/shell.h"

namespace velmorance {

void ChooseDisplayMode(Session& s) {
  TextConsole& c = s.console;
  if (s.DspN == kWeeks52 || s.DspN == kDays60) s.graphics.ResetViewport();
  c.ClearScreen();
  c.MoveCursor(10, 1);
  c.PrintText("                    CHOOSE NEW DISPLAY MODE", LineEnding::EndLine);
  c.PrintText("                      Plot 52 Weeks (hit W)", LineEnding::EndLine);
  c.PrintText("                      Plot 60 Days (hit D)", LineEnding::EndLine);
  c.PrintText("                      List hourly data (hit L)", LineEnding::EndLine);
  c.PrintText("", LineEnding::EndLine);
  c.PrintText("                 Hit W, D or L: ", LineEnding::Stay);

  char echo = 0;
  while (echo == 0) {
    switch (c.WaitKey()) {
      case 'W': case 'w': s.DspN = kWeeks52; echo = 'W'; break;
      case 'D': case 'd': s.DspN = kDays60; echo = 'D'; break;
      case 'L': case 'l': s.DspN = kList; echo = 'L'; break;
      default: break;  // any other key is ignored without echo
    }
  }
  c.PrintText(std::string(1, echo), LineEnding::EndLine);

  if (echo == 'L') {
    s.graphics.SetScreenMode(0);
  } else if (s.graphics.SetScreenMode(9)) {
    s.VerticalScale = 1.0f;
    c.SetColour(7, 0);
  } else if (s.graphics.SetScreenMode(2)) {
    s.VerticalScale = 0.5714286f;
  } else {
    c.PrintText("", LineEnding::EndLine);
    c.PrintText("CAN'T OPEN GRAPHICS SCREEN MODE!", LineEnding::EndLine);
    c.PrintText("   Hit anything to continue.", LineEnding::EndLine);
    c.WaitKey();
    s.DspN = kList;
  }
  ShowDisplay(s);
}

}  // namespace velmorance
