// The title, help and closing screens.
#include <string>

#include "shell/shell.h"
#include "shell/texts.h"

namespace velmorance {

namespace {

// A count of zero or below prints nothing.
void PrintEmptyLines(TextConsole& c, int count) {
  for (int i = 0; i < count; ++i) c.PrintText("", LineEnding::EndLine);
}

}  // namespace

Next ShowTitleScreen(TextConsole& c) {
  c.ClearScreen();
  // 24 lines from row 1: the newline after the last one scrolls the first (empty) line away.
  PrintEmptyLines(c, 1);
  c.PrintText("                          PROGRAM Velmorance", LineEnding::EndLine);
  c.PrintText("                       Version 90-1, April 1990", LineEnding::EndLine);
  PrintEmptyLines(c, 1);
  c.PrintLines(texts::kTitleOwnerBlock);
  // With these six the screen stands at 14 lines: 1 + 2 + 1 + 4 from the owner block + 6. The
  // prompt, two empty lines and the blocks of 5 and 2 bring it to 24, so a line added to any block
  // has to be taken out here, or the heading moves up.
  PrintEmptyLines(c, 6);
  c.PrintText("      Hit any key to continue", LineEnding::EndLine);
  PrintEmptyLines(c, 1);
  c.PrintLines(texts::kNoticeBlock);
  PrintEmptyLines(c, 1);
  c.PrintLines(texts::kTitleNoticeBlock);
  // Which key was hit does not matter. Only the end of input does: it converts to a Next that ends
  // the run, and StartUp returns that before it scans for data.
  if (const Answer<char> key = c.WaitKey(); key.ended()) return key.end();
  return Next::Stay();
}

Next ShowHelpScreen(RunState& run) {
  static constexpr std::string_view kLines[] = {
      "                              PROGRAM Velmorance",
      "",
      "Program Velmorance shows hourly values of the Dow Jones Industrial Average",
      "as well as hourly volume on the New York Stock exchange.  This information",
      "can be displayed in three different ways:",
      "",
      "   1.  Listed numerically",
      "   2.  Plotted in 52-week plots",
      "   3.  Plotted in 60-day plots",
      "",
      "The display mode can be changed at any time while the program is running",
      "by hitting (user key) F1.  Data can be added to the screen to compare with",
      "the DJIA such as running averages, sinusoidal fits or statistical bands.",
      "Adding such files of data is initialized by hitting key F2.  See the README",
      "file for details.",
      "",
      "",
      "Hit anything to continue",
  };
  TextConsole& c = run.screen.console;
  c.ClearScreen();
  c.PrintLines(kLines);
  if (const Answer<char> key = c.WaitKey(); key.ended()) return key.end();
  // The chooser's answer becomes this screen's own, so an end of input at either question reaches
  // the caller in the same way.
  return ChooseDisplayMode(run);
}

Next ShowClosingScreen(Screen& screen) {
  TextConsole& c = screen.console;
  // Text mode comes before the clearing and printing, so the lines land on a text screen whatever
  // mode was on.
  screen.graphics.SetScreenMode(ScreenMode::Text);
  c.ClearScreen();
  PrintEmptyLines(c, 2);
  c.PrintText("                  Thank you for using program Velmorance", LineEnding::EndLine);
  c.PrintLines(texts::kClosingOwnerBlock);
  PrintEmptyLines(c, 1);
  c.PrintLines(texts::kNoticeBlock);
  PrintEmptyLines(c, 2);
  c.PrintText("                            PROGRAM Velmorance", LineEnding::EndLine);
  c.PrintText("                         Version 90-1, April 1990", LineEnding::EndLine);
  PrintEmptyLines(c, 1);
  c.PrintLines(texts::kClosingNoticeBlock);
  // No key is awaited here; the caller gets the end with status 0. The 20 lines printed stay below
  // the 24 at which the title screen scrolls, so the top remains visible.
  return Next::End(0);
}

}  // namespace velmorance
