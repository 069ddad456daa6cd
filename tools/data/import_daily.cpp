// Reading a daily file.
#include "tools/data/import_daily.h"

#include <istream>

#include "store/datafiles.h"
#include "tools/data/bars_header.h"
#include "tools/data/bars_time.h"
#include "tools/data/csv_form.h"
#include "tools/data/csv_reader.h"
#include "tools/data/import_rows.h"
#include "tools/data/plural.h"
#include "tools/data/price_fields.h"
#include "tools/data/quoted.h"

namespace velmorance::datatool {

namespace {

// Turns a CSV with one row a day into readings for each day, of which just the open, the close and
// the volume are filled. ReadDaily finds the columns in the header and hands the rows to
// DailyPlacer, which refuses a row, passes over it or adds its day to the BarsRead. Refused rows
// are gathered while reading goes on, but a stamp with a time of day ends the read. Finish must
// come after the last row, because its notes sum up what Place counted.
constexpr const char* kDailyColumns = "date, open, close and volume";
// The half days the note names one by one; more are counted.
constexpr size_t kMostHalfDaysNamed = 6;

class DailyPlacer {
 public:
  DailyPlacer(const BarsColumns& columns, const EarlyCloses& early_closes)
      : columns_(columns), early_closes_(early_closes) {}

  // Places a row; a refused one is listed in read.refused.
  void Place(const CsvRecord& row, BarsRead& read);
  void Finish(BarsRead& read) const;
  // Set once a row shows that the file is no daily file.
  const std::optional<BarsFailure>& not_daily() const { return not_daily_; }

 private:
  // Both references are borrowed, so the columns and the early closes must outlive the placer.
  const BarsColumns& columns_;
  const EarlyCloses& early_closes_;
  // The line of the first row with usable prices for a day, which the refusal of a second row
  // names.
  std::map<Date, int> line_of_day_;
  // In the order of the file's rows, which is also the order in which the note names them.
  std::vector<Date> half_days_;
  long long without_prices_ = 0;
  std::optional<BarsFailure> not_daily_;
};

void DailyPlacer::Place(const CsvRecord& row, BarsRead& read) {
  const auto& f = row.fields;
  RefusalList& refused = read.refused;
  // Must come first: the column indexes used below are valid only for a row of the header's width.
  if (f.size() != columns_.fields) {
    return refused.Refuse(row.line, "expected " + std::to_string(columns_.fields) +
                                        " fields, as the header names, found " + std::to_string(f.size()) +
                                        SeparatorHint(row));
  }
  const std::string& written = f[*columns_.timestamp];
  std::string why;
  const std::optional<Date> day = ParseDay(written, &why);
  if (!day) {
    std::string stamp_why;
    // Tried only after the stamp failed as a bare date. One stamp with a time condemns the whole
    // file, even when earlier rows were placed.
    if (ParseTimestamp(written, &stamp_why)) {
      not_daily_ = BarsFailure{row.line, Quoted(written) + " is a time of day, not a date",
                               "holds intraday bars, not one row a day; import --bars reads them"};
      return;
    }
    if (const std::string slashed = SlashedDateRefusal(written); !slashed.empty()) {
      return refused.RefuseAlike(row.line, slashed);
    }
    return refused.Refuse(row.line, why);
  }
  const Date monday = MondayOf(*day);
  // Tested on the year of the week, not of the day, since one week can hold days of two calendar
  // years.
  if (const int year = WeekYear(monday); year < kFirstYear || year > kLastYear) {
    return refused.RefuseInYear(year, row.line);
  }
  if (const int weekday = WeekdayOf(*day); weekday > kDaysPerWeek) {
    return refused.Refuse(row.line, IsoDate(*day) + " is a " + WeekdayName(weekday) + ", not a weekday");
  }
  // Leaves before the day is entered in line_of_day_, so an empty row does not clash with a priced
  // row for the same day.
  if (IsEmptyBar(f[columns_.open], f[columns_.close], columns_.volume ? &f[*columns_.volume] : nullptr)) {
    ++without_prices_;  // a day without trading, as some sources write holidays
    return;
  }
  const std::optional<BarValues> values = ParseBarValues(row, columns_, &why);
  if (!values) return refused.Refuse(row.line, why);
  // emplace keeps the first row's line when the day is already there, and the second row is
  // refused rather than replacing the first.
  if (const auto [at, first] = line_of_day_.emplace(*day, row.line); !first) {
    return refused.Refuse(row.line, "a second row for " + IsoDate(*day) + " (the first is on line " +
                                        std::to_string(at->second) + ")");
  }

  const char layout = LayoutOfWeek(monday);
  const LayoutInfo info = InfoForLayout(layout);
  const bool half_day = early_closes_.Has(*day);
  if (half_day) half_days_.push_back(*day);
  // A slot number counted from 1. The dereference needs each layout to have a slot at 13:00 as
  // well as at its last reading.
  const int last = *SlotAtMinutes(layout, half_day ? kEarlyCloseMinute : SlotMinutes(layout, info.PricesPerDay));
  // Readings start unset and volumes at 0, so the hours between the open and the close stay
  // closed.
  DayReadings readings{layout, std::vector<std::optional<float>>(static_cast<size_t>(info.PricesPerDay)),
                       std::vector<float>(static_cast<size_t>(info.VolumesPerDay), 0.0f)};
  readings.readings[0] = values->open;
  readings.readings[static_cast<size_t>(last - 1)] = values->close;
  // The opening has no volume of its own, so volumes run one index behind the readings: with last
  // at 7, the close goes to index 6 and the volume to index 5.
  readings.volumes[static_cast<size_t>(last - 2)] = ThousandsOfShares(values->shares);
  read.days.emplace(*day, std::move(readings));
}

void DailyPlacer::Finish(BarsRead& read) const {
  if (!half_days_.empty()) {
    std::string days;
    // With 8 half days the note names the first 6 and ends in "and 2 more".
    for (size_t i = 0; i < half_days_.size() && i < kMostHalfDaysNamed; ++i) {
      days += (i > 0 ? ", " : "") + IsoDate(half_days_[i]);
    }
    if (half_days_.size() > kMostHalfDaysNamed) {
      days += " and " + std::to_string(half_days_.size() - kMostHalfDaysNamed) + " more";
    }
    read.notes.push_back(Plural(static_cast<long long>(half_days_.size()), "early close", "early closes") +
                         ", the close at 13:00: " + days);
  }
  if (without_prices_ > 0) {
    read.notes.push_back(Plural(without_prices_, "row", "rows") + " without an open or a close passed over");
  }
}

}  // namespace

BarsRead ReadDaily(std::istream& in, const DailyOptions& options) {
  BarsRead read;
  CsvReader reader(in);
  const std::optional<CsvRecord> header = reader.Next();
  if (!header) {
    if (reader.failure()) {
      read.failure = BarsFailure{reader.failure()->line, reader.failure()->text, "cannot be read as CSV"};
    } else {
      // No single line is at fault, so the line is 0 and its text empty.
      read.failure = BarsFailure{0, "",
                                 std::string(reader.empty_input() ? "the file is empty" : "only blank lines") +
                                     "; expected a header naming the columns " + kDailyColumns};
    }
    return read;
  }
  std::string why;
  const std::optional<BarsColumns> columns = ReadBarsHeader(*header, &why);
  if (!columns || !columns->timestamp) {
    const bool intraday = columns && columns->time;
    // Read only for the hint about decimal commas, which a header with a time column does not
    // need.
    const std::optional<CsvRecord> first = intraday ? std::nullopt : reader.Next();
    read.failure = BarsFailure{
        header->line,
        intraday ? "the header names a time column (" + Quoted(RecordText(*header)) + ")"
                 : "expected a header naming the columns " + std::string(kDailyColumns) +
                       " (in any case; high, low, Adj Close and others are passed over), found " +
                       Quoted(RecordText(*header)) + SeparatorHint(*header) +
                       (first ? DecimalCommaAfterSemicolons(*header, *first) : ""),
        intraday ? "holds intraday bars, not one row a day; import --bars reads them"
                 : std::string("no header naming the columns ") + kDailyColumns};
    return read;
  }
  if (!columns->volume) read.notes.push_back("no volume column: every volume is 0");

  DailyPlacer placer(*columns, options.early_closes);
  while (const std::optional<CsvRecord> row = reader.Next()) {
    placer.Place(*row, read);
    if (placer.not_daily()) {
      // Drops the days, notes and refusals gathered so far, so that the failure is all that is
      // reported.
      read = BarsRead{};
      read.failure = placer.not_daily();
      return read;
    }
  }
  if (reader.failure()) {
    read = BarsRead{};
    read.failure = BarsFailure{reader.failure()->line, reader.failure()->text, "cannot be read as CSV"};
    return read;
  }
  placer.Finish(read);
  // Also reached when all rows were passed over as empty; their note gives way to the failure.
  if (read.ok() && read.days.empty()) {
    read.notes.clear();
    read.failure = BarsFailure{0, "", "no day with an open and a close after the header"};
  }
  return read;
}

}  // namespace velmorance::datatool
