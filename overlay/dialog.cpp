// The F2 dialog: in rows 21 to 23 below the plot, which stays on the screen, it closes or
// replaces the open UserFile, asks for the alignment year, the kind of values and the name,
// opens the file and marks it at once.
#include <optional>
#include <string>
#include <string_view>

#include "display/displays.h"
#include "overlay/userfile.h"
#include "store/hostpath.h"
#include "store/year_dates.h"

namespace velmorance {

namespace {

constexpr int kPromptRow = 21;

// A one-key question's wait until the key is one of `accepted`; others are ignored without
// any output.
Answer<char> WaitForOneOf(TextConsole& console, std::string_view accepted) {
  for (;;) {
    const Answer<char> k = console.WaitAnswerKey();
    if (k.ended() || (*k != '\0' && accepted.find(*k) != std::string_view::npos)) return k;
  }
}

// The year number an alignment answer names. The year numbers as they are typed (88, 100 for
// 2000, 101 for 2001); a four-digit year of 1982 to 2049; and 1 to 49 for 2001 to 2049, since
// no data of 1901 to 1949 exists. Any other answer (0 among them) is kept as typed and matches
// no entry.
int16_t AlignmentYearOf(int16_t answer) {
  if (answer >= kFirstYear && answer <= kLastYear) return static_cast<int16_t>(YearNumberOf(answer));
  if (answer >= 1 && answer <= 49) return static_cast<int16_t>(answer + 100);
  return answer;
}

// The alignment year as the information line names it: a year after 2000 as the year list
// shows it (2001), the others by their year number as typed (88, 100).
int16_t ShownYear(int16_t year_number) {
  return year_number > 100 ? static_cast<int16_t>(CalendarYearOf(year_number)) : year_number;
}

// The year's weeks as the file counts them: 1985 may be a ShortLayout entry followed by a
// LongLayout entry, and the file then runs through both.
void PrintYearInformation(TextConsole& t, const YearCatalogue& c, int16_t alignment_year, int entry) {
  const YearEntry& e = c[entry];
  std::string last = e.LastDate;
  int16_t count = e.Weeks;
  if (alignment_year == 85 && entry + 1 <= c.N() && c[entry + 1].Year == 85) {
    last = c[entry + 1].LastDate;
    count = static_cast<int16_t>(count + c[entry + 1].Weeks);
  }
  t.PrintText("Year:", LineEnding::Stay);
  t.PrintNumber(ShownYear(alignment_year), LineEnding::Stay);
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

void ClearPromptRows(TextConsole& console) {
  const std::string blanks(80, ' ');
  console.MoveCursor(kPromptRow, 1);
  for (int k = 0; k < 3; ++k) console.PrintText(blanks, LineEnding::EndLine);
  console.MoveCursor(kPromptRow, 1);
}

void RestoreFooter(TextConsole& console, const DisplayState& display) {
  ClearPromptRows(console);
  const DisplayKind* shown = DisplayFor(display.DspN);
  if (shown && shown->footer) shown->footer(console, display.plot);
}

std::string UserFilePathName(std::string_view data_path, std::string_view typed) {
  std::string name = HostSpelling(typed);
  // A drive, or a host absolute path, names the file fully.
  if (typed.find(':') != std::string_view::npos || IsHostAbsolute(typed)) return name;
  return std::string(data_path) + name;
}

Answer<Done> UserFileDialog(Screen& screen, UserFileState& user, const DataStore& store, const DisplayState& display) {
  const DisplayKind* shown = DisplayFor(display.DspN);
  if (!shown || !shown->overlay) return Done{};  // the hourly listing has no overlay
  TextConsole& t = screen.console;

  if (user.UserFileOpen) {
    ClearPromptRows(t);
    t.PrintText("Userfile ", LineEnding::Stay);
    t.PrintText(ScreenSpelling(user.UserFileName), LineEnding::Stay);
    t.PrintText(" open.", LineEnding::EndLine);
    t.PrintText("Do you want to Close it (C) or Replace it (R)? ", LineEnding::Stay);
    const Answer<char> k = WaitForOneOf(t, "CcRr");
    if (k.ended()) return k.end();
    CloseUserFile(user);  // the markers drawn stay until the plot is next redrawn
    if (*k == 'C' || *k == 'c') {
      RestoreFooter(t, display);
      return Done{};
    }
  }

  ClearPromptRows(t);
  const Answer<int16_t> year = t.ReadNumber("Enter year of data alignment (88, 89, etc.): ");
  if (year.ended()) return year.end();
  user.AlignmentYear = AlignmentYearOf(*year);
  const int entry = store.Catalogue().EntryOfYear(user.AlignmentYear);
  if (entry == 0) {
    t.PrintText("Year isn't included in data set.  Hit anything to continue.", LineEnding::EndLine);
    if (const Answer<char> k = t.WaitKey(); k.ended()) return k.end();
    RestoreFooter(t, display);
    return Done{};
  }
  PrintYearInformation(t, store.Catalogue(), user.AlignmentYear, entry);

  t.PrintText("Is userfile Daily (D) or Weekly (W) data?", LineEnding::Stay);
  const Answer<char> kind = WaitForOneOf(t, "DdWw");
  if (kind.ended()) return kind.end();
  user.Kind = (*kind == 'D' || *kind == 'd') ? UserFileKind::Daily : UserFileKind::Weekly;
  return EnterUserFileName(screen, user, store, display);
}

Answer<Done> EnterUserFileName(Screen& screen, UserFileState& user, const DataStore& store,
                               const DisplayState& display) {
  TextConsole& t = screen.console;
  for (;;) {
    ClearPromptRows(t);
    t.PrintText("Enter name of userfile (include path", LineEnding::EndLine);
    const Answer<std::string> typed = t.ReadLine("if different from data files): ");
    if (typed.ended()) return typed.end();
    user.typed_name = *typed;
    user.UserFileName = UserFilePathName(store.DataPath(), *typed);

    // Any failure to open (no such file, a bad name, an unmapped drive) asks again. The file
    // may have been made since its folder was last looked at.
    store.Host().Refresh();
    const std::optional<std::string> host = store.Host().MapDosName(user.UserFileName);
    if (host && user.file.Open(*host)) {
      user.UserFileOpen = true;
      // Over the plot on the screen, whose price panel is still in force.
      if (const DisplayKind* shown = DisplayFor(display.DspN)) DrawMarkers(screen.graphics, user, store, *shown);
      RestoreFooter(t, display);
      return Done{};
    }

    t.PrintText("File ", LineEnding::Stay);
    t.PrintText(ScreenSpelling(user.UserFileName), LineEnding::Stay);
    t.PrintText(" not found.  Want to try again (Y/N)?", LineEnding::EndLine);
    const Answer<char> k = WaitForOneOf(t, "YyNn");
    if (k.ended()) return k.end();
    if (*k == 'N' || *k == 'n') {
      RestoreFooter(t, display);
      return Done{};
    }
  }
}

}  // namespace velmorance
