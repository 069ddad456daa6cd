// velmorance-data import.
#include "tools/data/import.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/year_codec.h"
#include "store/year_dates.h"
#include "tools/data/bars_header.h"
#include "tools/data/bars_weeks.h"
#include "tools/data/csv_form.h"
#include "tools/data/csv_reader.h"
#include "tools/data/data_dir.h"
#include "tools/data/import_daily.h"
#include "tools/data/import_merge.h"
#include "tools/data/import_rows.h"
#include "tools/data/plural.h"
#include "tools/data/quoted.h"
#include "tools/data/whole_files.h"

namespace velmorance::datatool {

namespace {

namespace fs = std::filesystem;
using std::chrono::days;

// Turns a CSV into pairs of year files, with every file planned and encoded in memory before the
// first is written. RunImport picks the reader by the request's options, and each reader ends in
// one patch map per year and layout. TargetFolder finds the folder, PlanPairs settles whether a
// pair is new, merged, replaced or refused, and the encoded files are then written in one call.
// Once the CSV is read, a stop travels as a thrown Refusal or StoreError to the end of RunImport,
// which prints it and returns 1.
struct Refusal {
  std::string message;  // the whole line after "velmorance-data: "
};

// When a header that is not export's names the columns of bars or of a daily file, which
// import reads it, as the first row shows: "; this is a daily file: import --daily reads it".
std::string OtherImportHint(const CsvRecord& header, const CsvRecord& first) {
  std::string why;
  const std::optional<BarsColumns> columns = ReadBarsHeader(header, &why);
  // The column indexes fit only a row as wide as the header, so a row of another width gives no
  // hint.
  if (!columns || first.fields.size() != columns->fields) return "";
  // A stamp that reads as a bare date means one row a day. A header without a timestamp column
  // falls through to the intraday hint.
  if (columns->timestamp && ParseDay(first.fields[*columns->timestamp], &why)) {
    return "; it looks like a daily file (one row a day): import --daily reads it";
  }
  return "; it looks like intraday bars: import --bars reads them";
}

// The rows of the CSV after its header, or false when it cannot be read to its end, has no
// header or holds refused rows (reported on err).
bool ReadRows(const std::string& csv_name, std::istream& in, RowPlacer& placer, std::ostream& err) {
  CsvReader reader(in);
  // Dereferences the reader's failure, so it may be called only after failure() was found to be
  // set.
  auto failed = [&] {
    const CsvFailure& f = *reader.failure();
    err << csv_name << ":" << f.line << ": " << f.text << "\n"
        << "velmorance-data: " << csv_name << ": cannot be read as CSV; nothing written\n";
    return false;
  };
  const std::optional<CsvRecord> header = reader.Next();
  if (!header) {
    // Next gives nothing both at the end of the input and on a failure, so the failure has to be
    // asked for before the input is called empty.
    if (reader.failure()) return failed();
    err << "velmorance-data: " << csv_name << ": " << (reader.empty_input() ? "the file is empty" : "only blank lines")
        << "; expected the header \"" << kCsvHeader << "\"; nothing written\n";
    return false;
  }
  if (!IsHeader(*header, kCsvHeader)) {
    // Read only to word the hints below; the import stops here whatever this row holds.
    const std::optional<CsvRecord> first = reader.Next();
    err << csv_name << ":" << header->line << ": expected the header \"" << kCsvHeader
        << "\" (in any case, blanks allowed), found " << Quoted(RecordText(*header)) << SeparatorHint(*header)
        << (first ? DecimalCommaAfterSemicolons(*header, *first) + OtherImportHint(*header, *first) : "") << "\n"
        << "velmorance-data: " << csv_name << ": no header \"" << kCsvHeader << "\"; nothing written\n";
    return false;
  }
  while (const std::optional<CsvRecord> row = reader.Next()) placer.Place(*row);
  // Comes before the refused rows: a file that breaks off is reported as unreadable, and the
  // refusals gathered until then are not printed.
  if (reader.failure()) return failed();
  if (placer.refused()) {
    placer.Report(csv_name, err);
    return false;
  }
  // A file with a header alone is a failure, not an import of nothing.
  if (placer.weeks().empty()) {
    err << "velmorance-data: " << csv_name << ": no rows after the header; nothing written\n";
    return false;
  }
  return true;
}

// The folder of the year files: the one there, or where one is made.
struct Target {
  std::string folder;  // host path
  bool exists = false;
};

// Gives the folder that is there, or the mapped name of one still to be made. It makes nothing
// itself, so a refused or dry run leaves no new folder behind.
Target TargetFolder(const std::string& dir, const HostPaths& host) {
  std::string why;
  if (const std::optional<std::string> folder = HostDirectory(dir, host, &why)) return {*folder, true};
  const std::optional<std::string> mapped = host.MapDosName(dir);
  std::error_code ec;
  // A new folder needs a name that maps and that nothing holds yet. symlink_status does not follow
  // links, so a link that leads nowhere also counts as taken.
  if (!mapped || fs::exists(fs::symlink_status(*mapped, ec))) throw Refusal{dir + ": " + why};
  return {*mapped, false};
}

// The pointer leads into the catalogue's own entries and holds only while the catalogue lives
// unchanged; null means that it lists no such pair.
const YearEntry* EntryOf(const YearCatalogue& catalogue, const PairKey& key) {
  for (const YearEntry& e : catalogue.entries) {
    if (e.Year == key.year && e.Layout == key.layout) return &e;
  }
  return nullptr;
}

// One pair to write: its weeks, and what its summary line says about the files it replaces.
struct PairPlan {
  PairKey key;
  WeekMap weeks;
  // Empty when no file of the pair was there; the summary line then leaves it out.
  std::string replaced;
};

// What becomes of the pairs the CSV holds when the folder has files of them: merged, replaced
// (saying how many of their weeks the new files lose) or, without --merge or --force, refused.
std::vector<PairPlan> PlanPairs(const ImportRequest& request, const std::map<PairKey, PatchMap>& weeks,
                                const Target& target, const std::string& data_path, const HostPaths& host) {
  YearCatalogue catalogue;
  // For a folder still to be made the catalogue stays empty, and each pair comes out as new.
  if (target.exists) catalogue = ScanDataPath(data_path, host);
  std::vector<PairPlan> plans;
  std::vector<std::string> there;
  for (const auto& pair_weeks : weeks) {
    const PairKey& key = pair_weeks.first;
    const PatchMap& csv_weeks = pair_weeks.second;
    PairPlan plan{key, ValuesOf(csv_weeks), ""};
    const std::string price = HostName(PriceFileName(data_path, key.year, key.layout), host);
    const std::string volume = HostName(VolumeFileName(data_path, key.year, key.layout), host);
    std::error_code ec;
    // Looks at the name itself rather than at what a link leads to, so a dangling link is not
    // taken for a free name.
    const bool price_there = fs::exists(fs::symlink_status(price, ec));
    const bool volume_there = fs::exists(fs::symlink_status(volume, ec));
    if (!price_there && !volume_there) {
      plans.push_back(std::move(plan));
      continue;
    }
    // The names are gathered instead of thrown at once, so that the refusal after the loop can
    // list every file in the way, over all pairs.
    if (!request.force && !request.merge) {
      if (price_there) there.push_back(price);
      if (volume_there) there.push_back(volume);
      continue;
    }
    const YearEntry* entry = EntryOf(catalogue, key);
    // Files are there, but the catalogue has no pair to read weeks from: merge has to stop, while
    // force replaces them without a count of lost weeks. Merge is tested first here and below, so
    // it wins when both options are set.
    if (!entry) {
      if (request.merge) {
        throw Refusal{(price_there ? price : volume) +
                      ": not part of a pair that the program reads (velmorance-data info says why), so --merge "
                      "cannot keep its weeks; --force replaces it; nothing written"};
      }
      plan.replaced = "replaced files that the program did not read as a pair";
      plans.push_back(std::move(plan));
      continue;
    }
    const YearPair old = ReadPair(data_path, *entry, host);
    if (request.merge) {
      std::string why;
      std::optional<WeekMap> old_weeks = WeeksOfPair(old, volume, &why);
      if (!old_weeks) throw Refusal{why + ": --merge needs the date of every week; nothing written"};
      MergeCounts counts;
      for (const auto& [monday, patch] : csv_weeks) {
        // A stored week is kept as the base of the merge. A Monday the files lack starts from a
        // closed week, so the slots that the patch does not name stay closed.
        const auto at = old_weeks->try_emplace(monday, ClosedWeek(key.layout)).first;
        MergeWeek(patch, monday, key.layout, request.daily.has_value(), at->second, counts);
      }
      plan.weeks = std::move(*old_weeks);
      plan.replaced = MergeSummary(counts, request.daily.has_value());
    } else {
      long long lost = 0;
      for (const WeekValues& week : old.weeks) {
        const std::optional<Date> week_date = ParseWeekDate(week.week_date);
        // The CSV's weeks are keyed by their Monday and the stored WeekDate lies seven days later:
        // a WeekDate of 2024-01-15 is looked up as 2024-01-08. A date that cannot be read counts
        // as lost.
        if (!week_date || !csv_weeks.count(*week_date - days{7})) ++lost;
      }
      plan.replaced = lost == 0 ? "replaced; the new files hold every week of the old ones"
                                : "replaced; the new files no longer hold " + std::to_string(lost) + " of the old " +
                                      Plural(static_cast<long long>(old.weeks.size()), "week", "weeks") +
                                      " (--merge keeps them)";
    }
    plans.push_back(std::move(plan));
  }
  if (!there.empty()) {
    std::string message;
    // Each name ends by opening the next line with the program's prefix; the first line gets its
    // prefix where RunImport catches the Refusal.
    for (const std::string& name : there) message += name + ": exists\nvelmorance-data: ";
    throw Refusal{message +
                  "nothing written; --merge puts the CSV's weeks into the files that are there, --force replaces them"};
  }
  return plans;
}

}  // namespace

int RunImport(const ImportRequest& request, const HostPaths& host, std::istream& in, std::ostream& out,
              std::ostream& err) {
  const std::string csv_name = request.csv == "-" ? std::string("(standard input)") : request.csv;
  std::map<PairKey, PatchMap> weeks;
  // Held back until a dry run ends or the writing succeeds, so the notes are not printed for an
  // import that is refused later.
  std::vector<std::string> notes;
  {
    // Declared outside the branch because source may refer to it; the enclosing block closes the
    // CSV before the year files are touched.
    std::ifstream file;
    if (request.csv != "-") {
      file.open(request.csv, std::ios::binary);
      if (!file) {
        err << "velmorance-data: " << request.csv << ": cannot open: " << std::strerror(errno) << "\n";
        return 1;
      }
    }
    std::istream& source = request.csv == "-" ? in : file;
    if (request.bars || request.daily) {
      BarsRead read = request.bars ? ReadBars(source, *request.bars) : ReadDaily(source, *request.daily);
      if (!read.ok()) {
        ReportBars(read, csv_name, err);
        return 1;
      }
      // Brings the days into the same patch form that RowPlacer gives, so all that follows is
      // shared by the three kinds of CSV.
      weeks = WeeksOfDays(read.days);
      notes = std::move(read.notes);
    } else {
      RowPlacer placer(request.keep_findings);
      if (!ReadRows(csv_name, source, placer, err)) return 1;
      weeks = placer.TakeWeeks();
    }
  }

  try {
    const Target target = TargetFolder(request.dir, host);
    const std::string data_path = DataPathOf(target.folder);
    const std::vector<PairPlan> plans = PlanPairs(request, weeks, target, data_path, host);

    std::vector<FileToWrite> files;
    std::vector<std::string> summaries;
    for (const PairPlan& plan : plans) {
      const PairKey& key = plan.key;
      const YearPair pair = PairOfWeeks(key, plan.weeks);
      // The VolumeFile first: the PriceFile's WeekCount completes the pair.
      files.push_back({HostName(VolumeFileName(data_path, key.year, key.layout), host), EncodeVolumeFile(pair.layout, pair.weeks)});
      files.push_back({HostName(PriceFileName(data_path, key.year, key.layout), host), EncodePriceFile(pair.layout, pair.weeks)});
      // Relies on the order of the two pushes above: the last entry is the price file, the one
      // before it the volume file. front and back below need a pair with at least one week.
      summaries.push_back(files[files.size() - 1].path.filename().string() + " " +
                          files[files.size() - 2].path.filename().string() + ": " +
                          std::to_string(CalendarYearOf(key.year)) + ", " + InfoForLayout(key.layout).Name + " layout, " +
                          Plural(static_cast<long long>(pair.weeks.size()), "week", "weeks") + ", WeekDate " +
                          pair.weeks.front().week_date + " to " + pair.weeks.back().week_date +
                          (plan.replaced.empty() ? "" : "; " + plan.replaced));
    }
    // Placed after planning and encoding, so a dry run meets the same refusals and encoding errors
    // as a real one.
    if (request.dry_run) {
      for (const std::string& note : notes) out << csv_name << ": " << note << "\n";
      for (const std::string& line : summaries) out << "would write " << line << "\n";
      out << "velmorance-data: --dry-run: nothing written\n";
      return 0;
    }
    std::error_code ec;
    // The folder is made only now, when no refusal from the plan can follow. A false result
    // without an error code gets the fixed text.
    if (!target.exists && !fs::create_directories(target.folder, ec)) {
      throw Refusal{request.dir + ": " + (ec ? ec.message() : std::string("cannot be made"))};
    }
    std::string why;
    if (!WriteFilesWhole(files, &why)) throw Refusal{why};
    for (const std::string& note : notes) out << csv_name << ": " << note << "\n";
    for (const std::string& line : summaries) out << line << "\n";
    return 0;
  } catch (const Refusal& r) {
    // A Refusal's message already says how it ended; for a StoreError the ending is added here.
    err << "velmorance-data: " << r.message << "\n";
  } catch (const StoreError& e) {
    err << "velmorance-data: " << e.what() << "; nothing written\n";
  }
  return 1;
}

}  // namespace velmorance::datatool
