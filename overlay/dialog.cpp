// The F2 dialog: in rows 21 to 23 below the plot, which stays on the screen, it closes or
// replaces the open UserFile, asks for the alignment year, the kind of values and the name,
// opens the file and marks it at once.
#include <optional>
#include <string>
#include <string_view>

#include "display/plots.h"
#include "overlay/userfile.h"
#include "shell/session.h"
#include "store/hostpath.h"

namespace velmorance {

namespace {

constexpr int kPromptRow = 21;

// WaitKey until the key is one of `accepted`; others are ignored without any output.
char WaitForOneOf(Session& s, std::string_view accepted) {
  for (;;) {
    const char k = s.console.WaitKey();
    if (k != '\0' && accepted.find(k) != std::string_view::npos) return k;
  }
}

// The first catalogue entry of the year, 0 when the year is not in the catalogue.
int EntryOfYear(const YearCatalogue& c, int16_t year) {
  for (int e = 1; e <= c.N(); ++e) {
    if (c[e].Year == year) return e;
  }
  return 0;
}

// The year's weeks as the file counts them: 1985 may be a ShortLayout entry followed by a
// LongLayout entry, and the file then runs through both.
void PrintYearInformation(Session& s, int entry) {
  const YearCatalogue& c = s.catalogue;
  const YearEntry& e = c[entry];
  std::string last = e.LastDate;
  int16_t count = e.Weeks;
  if (s.user.AlignmentYear == 85 && entry + 1 <= c.N() && c[entry + 1].Year == 85) {
    last = c[entry + 1].LastDate;
    count = static_cast<int16_t>(count + c[entry + 1].Weeks);
  }
  TextConsole& t = s.console;
  t.PrintText("Year:", LineEnding::Stay);
  t.PrintNumber(s.user.AlignmentYear, LineEnding::Stay);
  t.PrintText("  First week: ", LineEnding::Stay);
  t.PrintText(e.FirstDate, LineEnding::Stay);
  t.PrintText("   Last week ", LineEnding::Stay);
  t.PrintText(last, LineEnding::Stay);
  t.PrintText(" Number of weeks", LineEnding::Stay);
  t.PrintNumber(count, LineEnding::EndLine);
}

bool IsHostAbsolute(std::string_view name) {
  return name.starts_with('/') || name.starts_with("~/");
}

}  // namespace

void ClearPromptRows(Session& s) {
  const std::string blanks(80, ' ');
  s.console.MoveCursor(kPromptRow, 1);
  for (int k = 0; k < 3; ++k) s.console.PrintText(blanks, LineEnding::EndLine);
  s.console.MoveCursor(kPromptRow, 1);
}

void RestoreFooter(Session& s) {
  ClearPromptRows(s);
  if (s.DspN == kWeeks52) Footer52Weeks(s);
  else if (s.DspN == kDays60) Footer60Days(s);
}

std::string UserFilePathName(std::string_view data_path, std::string_view typed) {
  // A drive, or a host absolute path, names the file fully.
  if (typed.find(':') != std::string_view::npos || IsHostAbsolute(typed)) return std::string(typed);
  return std::string(data_path) + std::string(typed);
}

void UserFileDialog(Session& s) {
  if (s.DspN == kList) return;  // the hourly listing has no overlay
  TextConsole& t = s.console;

  if (s.user.UserFileOpen) {
    ClearPromptRows(s);
    t.PrintText("Userfile ", LineEnding::Stay);
    t.PrintText(s.user.UserFileName, LineEnding::Stay);
    t.PrintText(" open.", LineEnding::EndLine);
    t.PrintText("Do you want to Close it (C) or Replace it (R)? ", LineEnding::Stay);
    const char k = WaitForOneOf(s, "CcRr");
    CloseUserFile(s);  // the markers drawn stay until the plot is next redrawn
    if (k == 'C' || k == 'c') {
      RestoreFooter(s);
      return;
    }
  }

  ClearPromptRows(s);
  s.user.AlignmentYear = t.ReadNumber("Enter year of data alignment (88, 89, etc.): ");
  const int entry = EntryOfYear(s.catalogue, s.user.AlignmentYear);
  if (entry == 0) {
    t.PrintText("Year isn't included in data set.  Hit anything to continue.", LineEnding::EndLine);
    t.WaitKey();
    RestoreFooter(s);
    return;
  }
  PrintYearInformation(s, entry);

  t.PrintText("Is userfile Daily (D) or Weekly (W) data?", LineEnding::Stay);
  const char kind = WaitForOneOf(s, "DdWw");
  s.user.UserFileKind = (kind == 'D' || kind == 'd') ? 'D' : 'W';
  EnterUserFileName(s);
}

void EnterUserFileName(Session& s) {
  TextConsole& t = s.console;
  for (;;) {
    ClearPromptRows(s);
    t.PrintText("Enter name of userfile (include path", LineEnding::EndLine);
    const std::string typed = t.ReadLine("if different from data files): ");
    s.user.UserFileName = UserFilePathName(s.DataPath, typed);

    // Any failure to open (no such file, a bad name, an unmapped drive) asks again.
    const std::optional<std::string> host = MapDosName(s.user.UserFileName, s.env);
    if (host && s.user.file.Open(*host)) {
      s.user.UserFileOpen = true;
      // Over the plot on the screen, whose price panel is still in force.
      if (s.DspN == kWeeks52) DrawWeekMarkers(s);
      else if (s.DspN == kDays60) DrawDayMarkers(s);
      Rewind(s);
      RestoreFooter(s);
      return;
    }

    t.PrintText("File ", LineEnding::Stay);
    t.PrintText(s.user.UserFileName, LineEnding::Stay);
    t.PrintText(" not found.  Want to try again (Y/N)?", LineEnding::EndLine);
    const char k = WaitForOneOf(s, "YyNn");
    if (k == 'N' || k == 'n') {
      RestoreFooter(s);
      return;
    }
  }
}

}  // namespace velmorance
