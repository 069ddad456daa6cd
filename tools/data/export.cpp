// velmorance-data export.
#include "tools/data/export.h"

#include <ostream>
#include <vector>

#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/year_dates.h"
#include "tools/data/csv_form.h"
#include "tools/data/data_dir.h"
#include "tools/data/quoted.h"
#include "tools/data/whole_files.h"
#include "tools/data/year_pair.h"

namespace velmorance::datatool {

namespace {

using std::chrono::days;

// Writes catalogued year pairs as one CSV text. RunExport scans the directory, reads each chosen
// pair, has WeekDates settle a date for every week and AppendRows turn the weeks into rows. The
// last date of one pair is handed on to the next, so pairs must come in date order. A Failure
// thrown on the way ends the export with a message and status 1.
struct Failure {
  std::string message;
};

// The WeekDate of every week of a pair. A week whose WeekDate cannot be read takes the previous
// week's plus seven days; the weeks before the first readable one count back from it, and a pair
// without any readable WeekDate follows the pair before it.
std::vector<Date> WeekDates(const YearPair& pair, const std::string& file, std::optional<Date> before,
                            std::ostream& err) {
  // Every date is parsed before any is filled in, because the first week may need one that stands
  // later in the pair.
  std::vector<std::optional<Date>> read;
  for (const WeekValues& week : pair.weeks) read.push_back(ParseWeekDate(week.week_date));
  std::optional<size_t> first_readable;
  for (size_t w = 0; w < read.size() && !first_readable; ++w) {
    if (read[w]) first_readable = w;
  }
  // Past this check, a pair with weeks has a readable date or a date before it, which the last
  // branch below dereferences.
  if (!first_readable && !before && !read.empty()) {
    throw Failure{file + ": no WeekDate can be read, so its weeks have no dates"};
  }

  std::vector<Date> dates(read.size());
  for (size_t w = 0; w < read.size(); ++w) {
    if (read[w]) {
      dates[w] = *read[w];
      continue;
    }
    std::string how;
    if (w > 0) {
      dates[w] = dates[w - 1] + days{7};
      how = "the previous week's plus seven days";
    } else if (first_readable) {
      // Only week 0 gets here. If index 2 is the first readable, week 0 is that date less 14 days,
      // and week 1 then follows from week 0 by the branch above.
      dates[w] = *read[*first_readable] - days{7 * static_cast<int>(*first_readable)};
      how = "counted back from week " + std::to_string(*first_readable + 1);
    } else {
      dates[w] = *before + days{7};
      how = "the week before this pair plus seven days";
    }
    err << file << ": record " << w + 1 << " (week " << w + 1 << "): warning: WeekDate "
        << Quoted(pair.weeks[w].week_date) << " cannot be read; taken as " << WeekDateText(dates[w]) << " ("
        << how << ")\n";
  }
  return dates;
}

void AppendRows(const YearPair& pair, const std::vector<Date>& week_dates, std::string& csv) {
  const LayoutInfo info = InfoForLayout(pair.layout);
  for (size_t w = 0; w < pair.weeks.size(); ++w) {
    const WeekValues& week = pair.weeks[w];
    // A WeekDate is the Monday after the days it covers: 2024-01-15 gives rows that start at
    // 2024-01-08.
    const Date monday = week_dates[w] - days{7};
    for (int d = 0; d < kDaysPerWeek; ++d) {
      const std::string date = IsoDate(monday + days{d});
      for (int slot = 1; slot <= info.PricesPerDay; ++slot) {
        csv += date;
        csv += ',';
        csv += ClockText(SlotMinutes(pair.layout, slot));
        csv += ',';
        // Slots count from 1 and the array from 0: with 7 prices a day, slot 1 of the second day
        // is index 7.
        csv += FormatValue(week.prices[static_cast<size_t>(d * info.PricesPerDay + slot - 1)]);
        csv += ',';
        // Volume hour h ends at price slot h + 1; the opening has none.
        if (slot > 1) csv += FormatValue(week.volumes[static_cast<size_t>(d * info.VolumesPerDay + slot - 2)]);
        csv += '\n';
      }
    }
  }
}

}  // namespace

std::optional<PairChoice> ParsePairChoice(const std::string& text, std::string* why) {
  // The N counts only as the third and last character, so "85X" and "85NN" are both refused below.
  const bool has_n = text.size() == 3 && (text[2] == 'N' || text[2] == 'n');
  const bool digits = text.size() >= 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9';
  if (!digits || (text.size() != 2 && !has_n)) {
    *why = "--year takes the two digits of a year, with N for the long layout of 1985: 83, 85, 85N, 89, 00, 24";
    return std::nullopt;
  }
  // The two digits of the file names: 82 to 99 are the 1900s, 00 to 49 the 2000s.
  const int yy = (text[0] - '0') * 10 + (text[1] - '0');
  // 83 stays 83 and 24 becomes 124. 50 and 81 become 150 and 181, which the next check refuses.
  const int year = yy >= YearNumberOf(kFirstYear) ? yy : yy + 100;
  if (year > YearNumberOf(kLastYear)) {
    *why = "the program looks for the years " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) +
           " (82 to 99, 00 to 49), not " + text.substr(0, 2);
    return std::nullopt;
  }
  if (has_n && year < 85) {
    *why = "the long layout starts in 1985: " + PriceFileName("", year, kLongLayout) + " is never looked for";
    return std::nullopt;
  }
  // 85 alone is the short layout and 85N the long one. Later years are long with or without the N,
  // so 89 and 89N name the same pair.
  return PairChoice{year, has_n || year > 85 ? kLongLayout : kShortLayout};
}

int RunExport(const ExportRequest& request, const HostPaths& host, std::ostream& out, std::ostream& err) {
  std::string why;
  // Only the check matters here; the mapped path is dropped, and the names built below start from
  // the directory as typed.
  if (!HostDirectory(request.dir, host, &why)) {
    err << "velmorance-data: " << request.dir << ": " << why << "\n";
    return 1;
  }
  const std::string data_path = DataPathOf(request.dir);
  try {
    const YearCatalogue catalogue = ScanDataPath(data_path, host);
    // The whole text is gathered before anything is written, so a pair that fails late leaves no
    // partial CSV behind.
    std::string csv = std::string(kCsvHeader) + "\n";
    std::optional<Date> last_week;
    bool any = false;
    for (const YearEntry& entry : catalogue.entries) {
      // A pair left out is not read and does not change last_week.
      if (request.only && (request.only->year != entry.Year || request.only->layout != entry.Layout)) continue;
      any = true;
      const YearPair pair = ReadPair(data_path, entry, host);
      const std::string volume_file = HostName(VolumeFileName(data_path, entry.Year, entry.Layout), host);
      const std::vector<Date> dates = WeekDates(pair, volume_file, last_week, err);
      AppendRows(pair, dates, csv);
      // A pair without weeks keeps the date of the one before it, and back() needs at least one
      // element.
      if (!dates.empty()) last_week = dates.back();
    }
    if (!any) {
      err << "velmorance-data: " << request.dir << ": "
          << (request.only ? "the program finds no pair " + PriceFileName("", request.only->year, request.only->layout) +
                                 " / " + VolumeFileName("", request.only->year, request.only->layout)
                           : std::string("the program finds no pair of year files"))
          << "\n";
      return 1;
    }
    if (!request.output) {
      out << csv;
      // Flushing first brings out a failed write that buffering would hide, so the test below can
      // turn it into status 1.
      out.flush();
      if (!out) {
        err << "velmorance-data: cannot write to standard output\n";
        return 1;
      }
      return 0;
    }
    if (!WriteFilesWhole({{*request.output, std::vector<uint8_t>(csv.begin(), csv.end())}}, &why)) {
      err << "velmorance-data: " << why << "\n";
      return 1;
    }
    return 0;
  } catch (const Failure& f) {
    err << "velmorance-data: " << f.message << "\n";
  } catch (const StoreError& e) {
    err << "velmorance-data: " << e.what() << "\n";
  }
  // Both handlers end here, after their message.
  return 1;
}

}  // namespace velmorance::datatool
