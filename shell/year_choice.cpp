// The choice of the starting year: the year list, or the no-data screen when the DataPath
// holds no year.
#include "shell/year_choice.h"

#include <string>
#include <vector>

#include "store/hostpath.h"
#include "store/year_dates.h"

namespace velmorance {

namespace {

constexpr const char* kTitleLine = "                              PROGRAM Velmorance";

// The year list: one entry a line up to the 20 entries that the pairs of 1982 to 2000 can
// give (a full list then scrolls off the top as the question is asked). More are set in four
// columns, down each column in turn, so that every candidate of 1982 to 2049 fits on the one
// screen with the question.
constexpr int kOneColumnMost = 20;
constexpr int kColumns = 4;
constexpr int kColumnWidth = 20;
constexpr const char* kEntryPicture = "  ##  ####";  // the entry number and its year
constexpr int kEntryWidth = 10;

struct ListedYear {
  int16_t entry;
  int16_t year;  // as the list shows it: 1982, 2001
};

// Filled down each column; one column is the list one entry to a line.
void PrintInColumns(TextConsole& con, const std::vector<ListedYear>& listed, size_t columns) {
  const size_t count = listed.size();
  const size_t rows = (count + columns - 1) / columns;
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns && c * rows + r < count; ++c) {
      if (c > 0) con.PrintText(std::string(kColumnWidth - kEntryWidth, ' '), LineEnding::Stay);
      const ListedYear& y = listed[c * rows + r];
      const bool last_in_row = c + 1 == columns || (c + 1) * rows + r >= count;
      con.PrintUsing(kEntryPicture, {y.entry, y.year}, last_in_row ? LineEnding::EndLine : LineEnding::Stay);
    }
  }
}

Answer<StartChoice> NoDataScreen(TextConsole& con, std::string& data_path, const std::string& named_folder) {
  con.ClearScreen();
  con.PrintText("", LineEnding::EndLine);
  con.PrintText(kTitleLine, LineEnding::EndLine);
  con.MoveCursor(8, 1);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("     NO DATA FILES FOUND IN DEFAULT DRIVE/PATH", LineEnding::EndLine);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("     Present path is: ", LineEnding::Stay);
  con.PrintText(ScreenSpelling(data_path.empty() ? named_folder : data_path), LineEnding::EndLine);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("     Please enter drive (path) where data files reside or X to eXit.", LineEnding::EndLine);
  const Answer<std::string> answer = con.ReadLine("     Your entry: ");
  if (answer.ended()) return answer.end();
  std::string entry = *answer;

  if (entry == "X" || entry == "x") return StartChoice{StartChoice::Kind::ExitChosen};
  // An empty entry keeps the present path and scans it again.
  if (!entry.empty()) {
    if (entry.back() != '\\' && entry.back() != '/') entry += SeparatorOf(entry);
    data_path = HostSpelling(entry);
  }
  return StartChoice{StartChoice::Kind::PathEntered};
}

Answer<int16_t> YearList(TextConsole& con, const YearCatalogue& catalogue) {
  const int16_t n = catalogue.N();
  con.ClearScreen();
  con.PrintText(kTitleLine, LineEnding::EndLine);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("Data for the following years has been found:", LineEnding::EndLine);
  std::vector<ListedYear> listed;
  int16_t previous = 0;
  for (int16_t i = 1; i <= n; ++i) {
    const int16_t y = catalogue[i].Year;
    // The second part of 1985 has the Year of the entry before it and is not listed.
    if (y != previous) listed.push_back({i, static_cast<int16_t>(CalendarYearOf(y))});
    previous = y;
  }
  PrintInColumns(con, listed, n <= kOneColumnMost ? 1 : kColumns);
  con.PrintText("", LineEnding::EndLine);
  for (;;) {
    con.PrintText("Please enter a number 1 through", LineEnding::Stay);
    con.PrintNumber(n, LineEnding::Stay);
    con.PrintText(" to choose the starting year.", LineEnding::EndLine);
    const Answer<int16_t> answer = con.ReadNumber("Which year? ");
    if (answer.ended() || (*answer >= 1 && *answer <= n)) return answer;
    con.PrintText("Your entry is OUT OF RANGE -- PLEASE RE-ENTER", LineEnding::EndLine);
  }
}

}  // namespace

Answer<StartChoice> SelectStartYear(TextConsole& console, const YearCatalogue& catalogue, std::string& data_path,
                                    const std::string& named_folder) {
  const int16_t n = catalogue.N();
  if (n == 0) return NoDataScreen(console, data_path, named_folder);
  if (n == 1) return StartChoice{StartChoice::Kind::YearChosen, 1};
  const Answer<int16_t> entry = YearList(console, catalogue);
  if (entry.ended()) return entry.end();
  return StartChoice{StartChoice::Kind::YearChosen, *entry};
}

}  // namespace velmorance
