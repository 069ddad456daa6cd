// Start-up sequence and the program's one entry point, with its three normal ends
// (exit status 0) and the fatal path (exit status 1).
#include <string>

#include "shell/fatal.h"
#include "shell/shell.h"
#include "shell/texts.h"

namespace velmorance {

void FillMonthNames(Session& s) {
  for (int k = 0; k < 12; ++k) s.MonthNames[static_cast<size_t>(k)] = std::string(texts::kMonthLabels[static_cast<size_t>(k)]);
}

void StartUp(Session& s) {
  s.graphics.SetScreenMode(0);
  s.DayHeader = texts::kDayHeader;
  s.PricePicture = texts::kPricePicture;
  s.VolumePicture = texts::kVolumePicture;
  s.DataPath.clear();
  s.Label52Picture = " #####_-" + std::string(59, ' ') + "-";
  s.Label60Picture = " #####_-" + std::string(60, ' ') + "-";
  s.user.UserFileOpen = false;
  ShowTitleScreen(s);
  do {
    ScanDataPath(s);
    SelectStartYear(s);
  } while (s.PathEntered);
  s.cursor.CurWeek = s.catalogue[s.cursor.CurYear].Weeks;
  FillMonthNames(s);
  s.open.OpenYear = 0;
  ShowHelpScreen(s);
}

namespace {

// A failure the program cannot go on from: one line naming it, then a key wait.
int ShowFatal(Session& s, const std::string& message) {
  if (s.graphics.InGraphicsMode()) s.graphics.ResetViewport();
  s.graphics.SetScreenMode(0);
  s.console.ClearScreen();
  std::string line = message.substr(0, message.find('\n'));
  if (line.size() > 80) line.resize(80);
  s.console.PrintText(line, LineEnding::EndLine);
  s.console.PrintText("Hit any key to return to system", LineEnding::EndLine);
  s.console.WaitKey();
  return 1;
}

}  // namespace

int RunProgram(Session& s) {
  int status = 0;
  try {
    StartUp(s);
    KeyLoop(s);
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const FatalError& e) {
    try {
      status = ShowFatal(s, e.what());
    } catch (const ProgramExit& e2) {
      status = e2.status == 0 ? 1 : e2.status;  // a closed window still ends as a failure
    }
  }
  s.backend.Finish(s.screen);
  return status;
}

}  // namespace velmorance
