// The choice of the starting year: the year list, or the no-data screen when the DataPath
// holds no year.
#include "shell/year_choice.h"

#include <string>

namespace velmorance {

namespace {

constexpr const char* kTitleLine = "                              PROGRAM Velmorance";

Answer<StartChoice> NoDataScreen(TextConsole& con, std::string& data_path) {
  con.ClearScreen();
  con.PrintText("", LineEnding::EndLine);
  con.PrintText(kTitleLine, LineEnding::EndLine);
  con.MoveCursor(8, 1);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("     NO DATA FILES FOUND IN DEFAULT DRIVE/PATH", LineEnding::EndLine);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("     Present path is: ", LineEnding::Stay);
  con.PrintText(data_path, LineEnding::EndLine);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("     Please enter drive (path) where data files reside or X to eXit.", LineEnding::EndLine);
  const Answer<std::string> answer = con.ReadLine("     Your entry: ");
  if (answer.ended()) return answer.end();
  std::string entry = *answer;

  if (entry == "X" || entry == "x") return StartChoice{StartChoice::Kind::ExitChosen};
  // An empty entry keeps the present path and scans it again.
  if (!entry.empty()) {
    if (entry.back() != '\\') entry += '\\';
    data_path = entry;
  }
  return StartChoice{StartChoice::Kind::PathEntered};
}

Answer<int16_t> YearList(TextConsole& con, const YearCatalogue& catalogue) {
  const int16_t n = catalogue.N();
  con.ClearScreen();
  con.PrintText(kTitleLine, LineEnding::EndLine);
  con.PrintText("", LineEnding::EndLine);
  con.PrintText("Data for the following years has been found:", LineEnding::EndLine);
  int16_t previous = 0;
  for (int16_t i = 1; i <= n; ++i) {
    const int16_t y = catalogue[i].Year;
    const int16_t century = y < 50 ? 2000 : 1900;
    // The second part of 1985 has the Year of the entry before it and is not listed.
    if (y != previous) {
      con.PrintUsing("  ##  ####", {i, static_cast<int16_t>(y + century)}, LineEnding::EndLine);
    }
    previous = y;
  }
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

Answer<StartChoice> SelectStartYear(TextConsole& console, const YearCatalogue& catalogue, std::string& data_path) {
  const int16_t n = catalogue.N();
  if (n == 0) return NoDataScreen(console, data_path);
  if (n == 1) return StartChoice{StartChoice::Kind::YearChosen, 1};
  const Answer<int16_t> entry = YearList(console, catalogue);
  if (entry.ended()) return entry.end();
  return StartChoice{StartChoice::Kind::YearChosen, *entry};
}

}  // namespace velmorance
