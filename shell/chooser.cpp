// The display-mode chooser: a line and a letter for each display of the table, and the switch
// of screen mode; the display is then drawn again.
#include <string>

#include "display/displays.h"
#include "shell/shell.h"

namespace velmorance {

namespace {

// "W, D or L": the displays' letters as the chooser's last line asks for them.
std::string KeyList() {
  const auto displays = Displays();
  std::string list;
  for (size_t i = 0; i < displays.size(); ++i) {
    if (i > 0) list += i + 1 == displays.size() ? " or " : ", ";
    list += displays[i].chooser_key;
  }
  return list;
}

}  // namespace

Next ChooseDisplayMode(RunState& run) {
  TextConsole& c = run.screen.console;
  GraphicsScreen& g = run.screen.graphics;
  DisplayState& d = run.display;
  const DisplayKind* before = DisplayFor(d.DspN);
  if (before && before->graphics) g.ResetViewport();
  c.ClearScreen();
  c.MoveCursor(10, 1);
  c.PrintText("                    CHOOSE NEW DISPLAY MODE", LineEnding::EndLine);
  for (const DisplayKind& shown : Displays()) {
    c.PrintText("                      " + std::string(shown.chooser_label) + " (hit " + shown.chooser_key + ")",
                LineEnding::EndLine);
  }
  c.PrintText("", LineEnding::EndLine);
  c.PrintText("                 Hit " + KeyList() + ": ", LineEnding::Stay);

  const DisplayKind* chosen = nullptr;
  while (chosen == nullptr) {
    const Answer<char> key = c.WaitKey();
    if (key.ended()) return key.end();
    chosen = DisplayForKey(*key);  // any other key is ignored without echo
  }
  d.DspN = chosen->mode;
  c.PrintText(std::string(1, chosen->chooser_key), LineEnding::EndLine);

  if (!chosen->graphics) {
    g.SetScreenMode(ScreenMode::Text);
  } else if (g.SetScreenMode(ScreenMode::Graphics640x350)) {
    d.VerticalScale = 1.0f;
    c.SetColour(kLightGrey, kBlack);
  } else if (g.SetScreenMode(ScreenMode::Graphics640x200)) {
    d.VerticalScale = 0.5714286f;
  } else {
    c.PrintText("", LineEnding::EndLine);
    c.PrintText("CAN'T OPEN GRAPHICS SCREEN MODE!", LineEnding::EndLine);
    c.PrintText("   Hit anything to continue.", LineEnding::EndLine);
    // Where the backend's own setting refused the plots, it says how to have them.
    if (const std::string note = run.screen.backend.RefusalNote(ScreenMode::Graphics640x200); !note.empty()) {
      c.PrintText("", LineEnding::EndLine);
      c.PrintText(note, LineEnding::EndLine);
    }
    if (const Answer<char> key = c.WaitKey(); key.ended()) return key.end();
    d.DspN = TextDisplay().mode;
  }
  return Next::Redraw();
}

}  // namespace velmorance
