// The display-mode chooser: W, D or L, the switch of screen mode, and the first redraw.
#include "shell/shell.h"

namespace velmorance {

void ChooseDisplayMode(RunState& run) {
  TextConsole& c = run.screen.console;
  GraphicsScreen& g = run.screen.graphics;
  DisplayState& d = run.display;
  if (d.DspN == DisplayMode::Weeks52 || d.DspN == DisplayMode::Days60) g.ResetViewport();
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
      case 'W': case 'w': d.DspN = DisplayMode::Weeks52; echo = 'W'; break;
      case 'D': case 'd': d.DspN = DisplayMode::Days60; echo = 'D'; break;
      case 'L': case 'l': d.DspN = DisplayMode::List; echo = 'L'; break;
      default: break;  // any other key is ignored without echo
    }
  }
  c.PrintText(std::string(1, echo), LineEnding::EndLine);

  if (echo == 'L') {
    g.SetScreenMode(0);
  } else if (g.SetScreenMode(9)) {
    d.VerticalScale = 1.0f;
    c.SetColour(7, 0);
  } else if (g.SetScreenMode(2)) {
    d.VerticalScale = 0.5714286f;
  } else {
    c.PrintText("", LineEnding::EndLine);
    c.PrintText("CAN'T OPEN GRAPHICS SCREEN MODE!", LineEnding::EndLine);
    c.PrintText("   Hit anything to continue.", LineEnding::EndLine);
    c.WaitKey();
    d.DspN = DisplayMode::List;
  }
  ShowDisplay(run);
}

}  // namespace velmorance
