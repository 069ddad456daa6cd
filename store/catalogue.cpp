// The YearCatalogue: the scan of the DataPath and the choice of the starting year.
#include "store/catalogue.h"

#include <string>

#include "store/datafiles.h"

namespace velmorance {

namespace {

constexpr const char* kTitleLine = "                              PROGRAM Velmorance";

bool Exists(const std::string& name, const HostPaths& host) {
  RecordFile f;
  return f.Open(name, 1, host, nullptr);  // closed again when f goes
}


}  // namespace

int YearCatalogue::EntryOfYear(int year) const {
  for (int e = 1; e <= N(); ++e) {
    if ((*this)[e].Year == year) return e;
  }
  return 0;
}

std::vector<YearCandidate> YearCandidates() {
  std::vector<YearCandidate> list;
  for (int16_t y = 82; y <= 85; ++y) list.push_back({y, kShortLayout});
  for (int16_t y = 85; y <= 100; ++y) list.push_back({y, kLongLayout});
  return list;
}

YearCatalogue ScanDataPath(const std::string& data_path, const HostPaths& host) {
  host.Refresh();  // each scan sees the folder as it is now
  YearCatalogue catalogue;
  for (const YearCandidate& c : YearCandidates()) {
    const std::string price_name = PriceFileName(data_path, c.year, c.layout);
    const std::string volume_name = VolumeFileName(data_path, c.year, c.layout);
    if (!Exists(price_name, host) || !Exists(volume_name, host)) continue;

    // One file open at a time: each RecordFile is closed at the end of its block.
    const LayoutInfo info = InfoForLayout(c.layout);
    YearEntry entry;
    entry.Year = c.year;
    entry.Layout = c.layout;
    {
      RecordFile price;
      price.OpenOrFail(price_name, info.PriceRecordLength, host);
      entry.Weeks = DecodeInt16(price.Read(1).data());
    }
    // No week 1 means no record to show: such a pair is left out like a missing one.
    if (entry.Weeks < 1) continue;
    {
      RecordFile volume;
      volume.OpenOrFail(volume_name, info.VolumeRecordLength, host);
      entry.FirstDate = RecordWeekDate(volume.Read(1));
      entry.LastDate = RecordWeekDate(volume.Read(entry.Weeks));
    }
    catalogue.entries.push_back(std::move(entry));
  }
  return catalogue;
}

namespace {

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
