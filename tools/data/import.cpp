// velmorance-data import.
#include "tools/data/import.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "store/datafiles.h"
#include "tools/data/calendar.h"
#include "tools/data/csv_form.h"
#include "tools/data/data_dir.h"
#include "tools/data/year_pair.h"
#include "tools/data/year_writer.h"

namespace velmorance::datatool {

namespace {

using std::chrono::days;
namespace fs = std::filesystem;

constexpr size_t kMostProblemsShown = 100;

struct PairKey {
  int year;  // two-digit year number, 82..100
  char layout;
  auto operator<=>(const PairKey&) const = default;
};

struct WeekRows {
  WeekValues values;
  std::vector<int> line_of_slot;  // 5 x PricesPerDay, 0 where no row came
};

// The weeks that rows came for, by pair and by Monday.
using Weeks = std::map<PairKey, std::map<Date, WeekRows>>;

struct Problem {
  int line;
  std::string text;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

std::string SlotList(char layout) {
  const LayoutInfo info = InfoForLayout(layout);
  std::string list;
  for (int s = 1; s <= info.PricesPerDay; ++s) list += (s > 1 ? " " : "") + ClockText(SlotMinutes(layout, s));
  return list;
}

// Places one row, or says why it cannot.
std::optional<std::string> PlaceRow(std::string_view line, int line_number, Weeks& weeks) {
  const std::vector<std::string_view> f = SplitFields(line);
  if (f.size() != 4) {
    return "expected 4 fields (date,time,djia,volume), found " + std::to_string(f.size());
  }
  const std::optional<Date> date = ParseIsoDate(f[0]);
  if (!date) return "\"" + std::string(f[0]) + "\" is not a date (YYYY-MM-DD)";
  const int weekday = WeekdayOf(*date);
  if (weekday > 5) return IsoDate(*date) + " is a " + WeekdayName(weekday) + ", not a weekday";

  const Date monday = MondayOf(*date);
  const int year = WeekYear(monday);
  if (year < kFirstYear || year > kLastYear) {
    return IsoDate(*date) + " lies in a week of " + std::to_string(year) +
           " (a week belongs to the year of its Thursday); the program looks only for " +
           std::to_string(kFirstYear) + " to " + std::to_string(kLastYear);
  }
  const char layout = LayoutOfWeek(monday);
  const std::optional<int> minutes = ParseClock(f[1]);
  if (!minutes) return "\"" + std::string(f[1]) + "\" is not a time (HH:MM)";
  const std::optional<int> slot = SlotAtMinutes(layout, *minutes);
  if (!slot) {
    return ClockText(*minutes) + " is no reading of the " + LayoutName(layout) + " layout of " + IsoDate(*date) +
           " (" + SlotList(layout) + ")";
  }

  const ParsedValue djia = ParseValue(f[2]);
  if (!djia.value) return "djia \"" + std::string(f[2]) + "\" " + djia.problem;
  const ParsedValue volume = ParseValue(f[3]);
  if (!volume.value) return "volume \"" + std::string(f[3]) + "\" " + volume.problem;
  if (*slot == 1 && !f[3].empty()) {
    return "the opening at " + ClockText(*minutes) + " has no volume (the first hour's volume stands at " +
           ClockText(SlotMinutes(layout, 2)) + ")";
  }

  const LayoutInfo info = InfoForLayout(layout);
  const PairKey key{year - 1900, layout};
  WeekRows& week = weeks[key][monday];
  if (week.line_of_slot.empty()) {
    week.values.prices.assign(static_cast<size_t>(5 * info.PricesPerDay), 0.0f);
    week.values.volumes.assign(static_cast<size_t>(5 * info.VolumesPerDay), 0.0f);
    week.line_of_slot.assign(week.values.prices.size(), 0);
  }
  const size_t k = static_cast<size_t>((weekday - 1) * info.PricesPerDay + *slot - 1);
  if (week.line_of_slot[k] != 0) {
    return "a second row for " + IsoDate(*date) + " " + ClockText(*minutes) + " (the first is on line " +
           std::to_string(week.line_of_slot[k]) + ")";
  }
  week.line_of_slot[k] = line_number;
  week.values.prices[k] = *djia.value;
  if (*slot > 1) {
    week.values.volumes[static_cast<size_t>((weekday - 1) * info.VolumesPerDay + *slot - 2)] = *volume.value;
  }
  return std::nullopt;
}

// Every row of the text, or the problems of the rows that have no place.
std::vector<Problem> ReadRows(const std::string& text, Weeks& weeks) {
  std::vector<Problem> problems;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (line != kCsvHeader) {
        problems.push_back({1, "expected the header \"" + std::string(kCsvHeader) + "\", found " + Quoted(line)});
        return problems;
      }
      continue;
    }
    if (Trim(line).empty()) continue;
    if (auto why = PlaceRow(line, number, weeks)) problems.push_back({number, *why});
  }
  if (number == 0) problems.push_back({1, "the file is empty; expected the header \"" + std::string(kCsvHeader) + "\""});
  return problems;
}

// One pair from its weeks: from its first week with rows to its last, the weeks between
// without rows as weeks without trading.
YearPair BuildPair(const PairKey& key, const std::map<Date, WeekRows>& rows) {
  const LayoutInfo info = InfoForLayout(key.layout);
  YearPair pair{key.year, key.layout, {}};
  const Date first = rows.begin()->first, last = rows.rbegin()->first;
  for (Date monday = first; monday <= last; monday += days{7}) {
    const auto found = rows.find(monday);
    WeekValues week;
    if (found != rows.end()) {
      week = found->second.values;
    } else {
      week.prices.assign(static_cast<size_t>(5 * info.PricesPerDay), 0.0f);
      week.volumes.assign(static_cast<size_t>(5 * info.VolumesPerDay), 0.0f);
    }
    week.week_date = WeekDateText(monday + days{7});
    pair.weeks.push_back(std::move(week));
  }
  return pair;
}

bool ReadAll(const std::string& name, std::istream& in, std::string* text, std::ostream& err) {
  std::ostringstream whole;
  if (name == "-") {
    whole << in.rdbuf();
  } else {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
      err << "velmorance-data: " << name << ": cannot open: " << std::strerror(errno) << "\n";
      return false;
    }
    whole << file.rdbuf();
    if (file.bad()) {
      err << "velmorance-data: " << name << ": cannot read\n";
      return false;
    }
  }
  *text = whole.str();
  return true;
}

}  // namespace

int RunImport(const ImportRequest& request, const HostPaths& host, std::istream& in, std::ostream& out,
              std::ostream& err) {
  const std::string csv_name = request.csv == "-" ? std::string("(standard input)") : request.csv;
  std::string text;
  if (!ReadAll(request.csv, in, &text, err)) return 1;

  Weeks weeks;
  const std::vector<Problem> problems = ReadRows(text, weeks);
  if (!problems.empty()) {
    for (size_t i = 0; i < problems.size() && i < kMostProblemsShown; ++i) {
      err << csv_name << ":" << problems[i].line << ": " << problems[i].text << "\n";
    }
    if (problems.size() > kMostProblemsShown) {
      err << csv_name << ": and " << problems.size() - kMostProblemsShown << " more rows that cannot be placed\n";
    }
    err << "velmorance-data: " << problems.size() << (problems.size() == 1 ? " row" : " rows")
        << " cannot be placed; nothing written\n";
    return 1;
  }
  if (weeks.empty()) {
    err << "velmorance-data: " << csv_name << ": no rows; nothing written\n";
    return 1;
  }

  // The folder, made when missing, and the files: a name that is there in another case is
  // the file the program would open, so that is the one replaced.
  std::string why;
  std::optional<std::string> folder = HostDirectory(request.dir, host, &why);
  if (!folder) {
    const std::optional<std::string> mapped = host.MapDosName(request.dir);
    std::error_code ec;
    if (!mapped || std::filesystem::exists(*mapped, ec) || !fs::create_directories(*mapped, ec)) {
      err << "velmorance-data: " << request.dir << ": " << (ec ? ec.message() : why) << "\n";
      return 1;
    }
    folder = mapped;
  }
  const std::string data_path = DataPathOf(*folder);

  std::vector<FileToWrite> files;
  std::vector<std::string> summaries;
  for (const auto& [key, rows] : weeks) {
    const YearPair pair = BuildPair(key, rows);
    // The VolumeFile first: the PriceFile's WeekCount completes the pair.
    files.push_back({HostName(VolumeFileName(data_path, key.year, key.layout), host), EncodeVolumeFile(pair)});
    files.push_back({HostName(PriceFileName(data_path, key.year, key.layout), host), EncodePriceFile(pair)});
    summaries.push_back(files[files.size() - 1].path.filename().string() + " " +
                        files[files.size() - 2].path.filename().string() + ": " + std::to_string(1900 + key.year) +
                        ", " + LayoutName(key.layout) + " layout, " + std::to_string(pair.weeks.size()) +
                        " weeks, WeekDate " + pair.weeks.front().week_date + " to " + pair.weeks.back().week_date);
  }

  if (!request.force) {
    std::vector<std::string> there;
    for (const FileToWrite& f : files) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(f.path, ec))) there.push_back(f.path.string());
    }
    if (!there.empty()) {
      for (const std::string& name : there) err << "velmorance-data: " << name << ": exists\n";
      err << "velmorance-data: nothing written; --force replaces the files that are there\n";
      return 1;
    }
  }
  if (!WriteFilesWhole(files, &why)) {
    err << "velmorance-data: " << why << "\n";
    return 1;
  }
  for (const std::string& line : summaries) out << line << "\n";
  return 0;
}

}  // namespace velmorance::datatool
