// Reading intraday bars.
#include "tools/data/bars_reader.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <ostream>
#include <set>
#include <system_error>
#include <variant>

#include "store/datafiles.h"
#include "tools/data/bars_header.h"
#include "tools/data/bars_stamps.h"
#include "tools/data/bars_time.h"
#include "tools/data/csv_form.h"
#include "tools/data/csv_reader.h"
#include "tools/data/price_fields.h"
#include "tools/data/quoted.h"
#include "tools/data/plural.h"

namespace velmorance::datatool {

namespace {

// Seconds appear only when they are not 0. Adding 100 and dropping the first digit pads them: 5
// becomes "105", then "05".
std::string NewYorkText(const NewYorkTime& t) {
  return IsoDate(t.day) + " " + ClockText(t.minute) + (t.second ? ":" + std::to_string(100 + t.second).substr(1) : "");
}

// Works in two passes, because the length of a day's bars is known only from all its stamps. Place
// takes the rows one at a time and gathers stamps, bars and counts; Finish, called once after the
// last row, works out lengths and turns the bars into readings. The columns, clock and options are
// held by reference and must outlive the placer.
class BarsPlacer {
 public:
  BarsPlacer(const BarsColumns& columns, const NewYorkClock& clock, const BarsOptions& options)
      : columns_(columns), clock_(clock), options_(options), bar_end_(options.bar_end) {}

  void Place(const CsvRecord& row, RefusalList& refused);
  // A fault of the whole file found in a row (dates whose order cannot be told, a stamp that is
  // a date without a time: one row a day): no row after it is placed.
  const std::optional<BarsFailure>& failure() const { return failure_; }
  // The days' readings, once every row is placed.
  void Finish(BarsRead& read) const;
  bool any_bar() const { return any_bar_; }

 private:
  std::optional<NewYorkTime> WhenOf(const CsvRecord& row, std::string* why) const;

  bool IsEmptyBar(const CsvRecord& row) const;
  void Stamp(const NewYorkTime& when);
  std::map<Date, int> LengthOfDays() const;
  void NoteEarlyCloses(const std::map<Date, DayBars::Placed>& placed, BarsRead& read) const;

  const BarsColumns& columns_;
  const NewYorkClock& clock_;
  const BarsOptions& options_;
  bool bar_end_;
  std::map<Date, DayBars> days_;
  std::map<Date, DayStamps> stamps_;  // of every bar, within the hours or not
  // The day stamped last, kept to spare a lookup for each row of the same day. It must be declared
  // after stamps_, whose end() initialises it; inserting into a std::map leaves its iterators
  // valid.
  std::map<Date, DayStamps>::iterator last_stamped_ = stamps_.end();
  std::set<Date> bar_days_;  // the days with a bar that is not empty, within the hours or not
  long long outside_ = 0, empty_ = 0;
  bool any_bar_ = false, short_layout_ = false;
  std::optional<BarsFailure> failure_;
};

// Indexes the fields without a check of its own, so Place must have compared the field count with
// the header's first. Without a volume column the volume is passed as null.
bool BarsPlacer::IsEmptyBar(const CsvRecord& row) const {
  const auto& f = row.fields;
  return datatool::IsEmptyBar(f[columns_.open], f[columns_.close], columns_.volume ? &f[*columns_.volume] : nullptr);
}

// Marks the minute in its day's bit set, so two rows at one minute leave one stamp. A day outside
// the years is dropped without touching last_stamped_.
void BarsPlacer::Stamp(const NewYorkTime& when) {
  if (last_stamped_ == stamps_.end() || last_stamped_->first != when.day) {
    // Only the days of the years looked for, so that the memory stays bounded by them.
    if (const int year = WeekYear(MondayOf(when.day)); year < kFirstYear || year > kLastYear) return;
    last_stamped_ = stamps_.try_emplace(when.day).first;
  }
  last_stamped_->second.set(static_cast<size_t>(when.minute));
}

// Parses the written time, then has the clock turn it into New York time. Each way to fail puts
// its reason in why, which Place uses as the text of the refusal.
std::optional<NewYorkTime> BarsPlacer::WhenOf(const CsvRecord& row, std::string* why) const {
  const auto& f = row.fields;
  const std::string written = columns_.timestamp ? f[*columns_.timestamp] : f[*columns_.date] + " " + f[*columns_.time];
  const std::optional<WrittenTime> time = columns_.timestamp
                                              ? ParseTimestamp(f[*columns_.timestamp], why)
                                              : ParseDateAndTime(f[*columns_.date], f[*columns_.time], why);
  if (!time) return std::nullopt;
  std::string zone_why;
  const std::optional<NewYorkTime> when = clock_.Of(*time, &zone_why);
  if (!when) {
    *why = Quoted(written) + " " + zone_why;
    return std::nullopt;
  }
  // Stamps are kept by the minute, so a time such as 09:30:15 has no place among them and is
  // refused rather than rounded.
  if (when->second != 0 || time->part_second) {
    *why = Quoted(written) + " (" + NewYorkText(*when) +
           " New York time) is not on a whole minute, where bars start and end";
    return std::nullopt;
  }
  return when;
}

// The order of the checks decides what becomes of a row: field count, time, empty bar, trading
// hours, year, weekday, values, duplicate. A row passed over at one step is never refused by a
// later one.
void BarsPlacer::Place(const CsvRecord& row, RefusalList& refused) {
  const auto& f = row.fields;
  if (f.size() != columns_.fields) {
    return refused.Refuse(row.line, "expected " + std::to_string(columns_.fields) + " fields, as the header names, found " +
                                        std::to_string(f.size()) + SeparatorHint(row));
  }
  std::string why;
  const std::optional<NewYorkTime> when = WhenOf(row, &why);
  if (!when) {
    // Ten characters are enough for a date such as 01/02/2020, and substr takes a shorter field
    // whole.
    const std::string_view date = columns_.timestamp ? std::string_view(f[*columns_.timestamp]).substr(0, 10)
                                                     : std::string_view(f[*columns_.date]);
    if (const std::string slashed = SlashedDateRefusal(date); !slashed.empty()) {
      failure_ = BarsFailure{0, "", "line " + std::to_string(row.line) + ": " + slashed};
      return;
    }
    std::string day_why;
    // Reached when the time did not parse. If the whole field reads as a day, the file stops here
    // instead of having each of its rows refused. A lone date column arrives here too, since the
    // header reader made it the timestamp.
    if (columns_.timestamp && ParseDay(f[*columns_.timestamp], &day_why)) {
      failure_ = BarsFailure{row.line, Quoted(f[*columns_.timestamp]) + " is a date without a time of day",
                             "holds one row a day, not intraday bars; import --daily reads it"};
      return;
    }
    return refused.Refuse(row.line, why);
  }
  Stamp(*when);  // an empty bar too: it tells the length of the bars around it
  if (IsEmptyBar(row)) {
    ++empty_;
    return;
  }
  any_bar_ = true;
  // Rows in date order repeat the last day of the set, and the comparison spares them the
  // insertion. Rows out of order still end up right, as the set drops duplicates.
  if (bar_days_.empty() || *bar_days_.rbegin() != when->day) bar_days_.insert(when->day);
  const Date monday = MondayOf(when->day);
  const char layout = LayoutOfWeek(monday);
  // Comes before the checks of year, weekday and values, so a bar outside the hours is only
  // counted, even on a Sunday evening or with a price that does not parse.
  if (!DayBars::InHours(layout, bar_end_, when->minute)) {
    ++outside_;
    return;
  }
  // The year is that of the bar's week, not of its own date: Friday 1 January 2021 is judged by
  // Monday 28 December 2020. Stamp uses the same bounds, so each day that gets into days_ also has
  // stamps, as Finish requires.
  if (const int year = WeekYear(monday); year < kFirstYear || year > kLastYear) {
    return refused.RefuseInYear(year, row.line);
  }
  if (const int weekday = WeekdayOf(when->day); weekday > kDaysPerWeek) {
    return refused.Refuse(row.line, NewYorkText(*when) + " New York time is on a " + WeekdayName(weekday) +
                                        ", not a weekday");
  }
  const std::optional<BarValues> values = ParseBarValues(row, columns_, &why);
  if (!values) return refused.Refuse(row.line, why);

  short_layout_ = short_layout_ || layout == kShortLayout;
  // try_emplace makes the day on its first bar and returns the existing one afterwards. Take gives
  // back the line of the earlier bar when the minute is already taken.
  DayBars& day = days_.try_emplace(when->day, layout, bar_end_).first->second;
  if (const std::optional<int> first = day.Take(when->minute, values->open, values->close, values->shares, row.line)) {
    refused.Refuse(row.line, "a second bar at " + NewYorkText(*when) + " New York time (the first is on line " +
                                 std::to_string(*first) + ")");
  }
}

// Stamps at 9:30, 10:00 and 10:30 give the spacing 30 twice, hence a length of 30. A single stamp
// gives no spacing and so 0, which the file's most common spacing replaces; 0 remains only if no
// day has two stamps.
std::map<Date, int> BarsPlacer::LengthOfDays() const {
  // A day of one bar takes the length the other days' bars tell.
  Spacings file;
  std::map<Date, int> length;
  for (const auto& [date, stamps] : stamps_) {
    Spacings day;
    CountSpacings(stamps, day);
    // Adds to the file's counts day by day, so the gap from one day's last bar to the next day's
    // first is never counted as a spacing.
    CountSpacings(stamps, file);
    length[date] = MostCommonSpacing(day);
  }
  const int file_length = MostCommonSpacing(file);
  for (auto& [date, l] : length) {
    if (l == 0) l = file_length;
  }
  return length;
}

void BarsPlacer::NoteEarlyCloses(const std::map<Date, DayBars::Placed>& placed, BarsRead& read) const {
  std::string days;
  for (const auto& [date, p] : placed) {
    if (!options_.early_closes.Has(date)) continue;
    const double share = p.shares > 0 ? 100 * p.shares_passed / p.shares : 0;
    char percent[32];
    // A share of 0.03 would print as "0.0 %", as if nothing had been passed over; from 0.05 on,
    // rounding gives at least 0.1.
    if (share > 0 && share < 0.05) {
      std::snprintf(percent, sizeof percent, "under 0.1 %%");
    } else {
      std::snprintf(percent, sizeof percent, "%.1f %%", share);
    }
    days += std::string(days.empty() ? "" : ", ") + IsoDate(date) + " (" + percent + ")";
  }
  if (days.empty()) return;
  read.notes.push_back("early closes at 13:00, their bars from 13:00 to 16:00 passed over (the share of the day's "
                       "volume): " + days + "; --no-early-close reads a day whole");
}

// Checks the stamping before placing anything, since a mistake there would move the readings of
// the whole file; it then leaves only the failure. Otherwise each day gets a length, a grid and
// its readings, and days that do not fit are refused with all their bars.
void BarsPlacer::Finish(BarsRead& read) const {
  const std::map<Date, int> length = LengthOfDays();
  if (!options_.as_stamped) {
    // Days of empty bars alone (holidays, as some vendors write them) tell nothing of the stamping.
    std::map<Date, int> bar_day_length;
    // StampingMistake skips a day that has no entry in the length map, so leaving a day out here
    // is enough to keep it from counting.
    for (const auto& [date, l] : length) {
      if (bar_days_.count(date)) bar_day_length.emplace(date, l);
    }
    if (std::optional<std::string> mistake = StampingMistake(stamps_, bar_day_length, bar_end_, options_.zone)) {
      read.failure = BarsFailure{0, "", std::move(*mistake)};
      return;
    }
  }
  long long outside = outside_, without_opening_hour = 0;
  std::map<Date, DayBars::Placed> placed;
  // Days whose bars are of a length that does not fit, by the reason: one line for them all.
  struct Misfits {
    Date first;
    int line = 0;
    long long days = 0, bars = 0;
  };
  std::map<std::string, Misfits> misfits;
  for (const auto& [date, day] : days_) {
    // at() throws for a day without stamps; Place stamps each bar before it adds it to days_,
    // which rules that out.
    const int l = length.at(date);
    if (l == 0) {
      read.refused.Refuse(day.first_line(), IsoDate(date) + ": a bar whose length cannot be told: no day holds two bars",
                          day.bars());
      continue;
    }
    // The phase tells hourly bars on the half hour from those on the clock hour: stamps at 9:30
    // and 10:30 are minutes 570 and 630, phase 30, while 10:00 and 11:00 give 0.
    const std::variant<BarGrid, std::string> grid =
        GridOf(LayoutOfWeek(MondayOf(date)), bar_end_, l, PhaseOf(stamps_.at(date), l));
    if (const std::string* misfit = std::get_if<std::string>(&grid)) {
      // days_ runs in date order and try_emplace keeps the first entry, so the refusal names the
      // earliest day and its line. Three such days read as that date "and 2 more days".
      Misfits& m = misfits.try_emplace(*misfit, Misfits{date, day.first_line()}).first->second;
      ++m.days;
      m.bars += day.bars();
      continue;
    }
    std::variant<DayBars::Placed, std::string> p = day.Readings(std::get<BarGrid>(grid), options_.early_closes.Has(date));
    if (const std::string* misfit = std::get_if<std::string>(&p)) {
      read.refused.Refuse(day.first_line(), IsoDate(date) + ": " + *misfit, day.bars());
      continue;
    }
    DayBars::Placed& got = std::get<DayBars::Placed>(p);
    outside += got.outside;
    without_opening_hour += got.without_opening_hour;
    bool any = false;
    for (const std::optional<float>& reading : got.day.readings) any = any || reading.has_value();
    // A day without a single reading is left out of the result but still goes into placed, for the
    // note on early closes. The readings are copied here before the next line moves got away.
    if (any) read.days.emplace(date, got.day);
    placed.emplace(date, std::move(got));
  }
  for (const auto& [why, m] : misfits) {
    read.refused.Refuse(m.line,
                        IsoDate(m.first) + (m.days > 1 ? " and " + Plural(m.days - 1, "more day", "more days") : "") +
                            ": " + why,
                        m.bars);
  }
  if (outside > 0) {
    read.notes.push_back(Plural(outside, "bar", "bars") +
                         " outside the trading hours (9:30 to 16:00 New York time" +
                         (short_layout_ ? ", 10:00 to 16:00 before the week of 30 September 1985" : "") +
                         ") passed over");
  }
  if (empty_ > 0) read.notes.push_back(Plural(empty_, "empty bar", "empty bars") + " (no open and no close) passed over");
  NoteEarlyCloses(placed, read);
  if (without_opening_hour > 0) {
    read.notes.push_back(Plural(without_opening_hour, "day", "days") +
                         " of hourly bars on the clock hour: no bar lies within 9:30 to 10:00, so the opening and "
                         "the 10:00 reading stay empty (30- or 1-minute bars give them)");
  }
}

BarsFailure CsvFailureOf(const CsvFailure& f) {
  return {f.line, f.text, "cannot be read as CSV", true};
}

}  // namespace

// Checks the zone, then the header, then the rows, and returns at the first failure. Refused rows
// do not stop the reading, so that one run lists them all.
BarsRead ReadBars(std::istream& in, const BarsOptions& options) {
  BarsRead read;
  std::string why;
  const std::optional<NewYorkClock> clock = NewYorkClock::For(options.zone, &why);
  if (!clock) {
    read.failure = BarsFailure{0, "", "--tz: " + why, false};
    return read;
  }
  CsvReader reader(in);
  const std::optional<CsvRecord> header = reader.Next();
  if (!header) {
    if (reader.failure()) {
      read.failure = CsvFailureOf(*reader.failure());
    } else {
      read.failure = BarsFailure{0, "",
                                 std::string(reader.empty_input() ? "the file is empty" : "only blank lines") +
                                     "; expected a header naming the columns " + kBarsColumns};
    }
    return read;
  }
  const std::optional<BarsColumns> columns = ReadBarsHeader(*header, &why);
  if (!columns) {
    read.failure = BarsFailure{header->line, why, std::string("no header naming the columns ") + kBarsColumns};
    return read;
  }
  if (!columns->volume) read.notes.push_back("no volume column: every volume is 0");

  BarsPlacer placer(*columns, *clock, options);
  std::optional<CsvRecord> row = reader.Next();
  // Only the first row is tried. One with the wrong number of fields is left for Place to refuse,
  // and the count has to be compared before the field is indexed.
  if (row && columns->time_alone && row->fields.size() == columns->fields &&
      !ParseTimestamp(row->fields[*columns->timestamp], &why)) {
    // A time column without a date column is the stamp only where it holds dates too.
    read.failure = BarsFailure{header->line,
                               "expected a header naming the columns " + std::string(kBarsColumns) +
                                   " (in any case; other columns are passed over), found " +
                                   Quoted(RecordText(*header)) + ": its time column holds no dates",
                               std::string("no header naming the columns ") + kBarsColumns};
    return read;
  }
  for (; row && !placer.failure(); row = reader.Next()) placer.Place(*row, read.refused);
  if (reader.failure() || placer.failure()) {
    // Starts afresh, so that notes and refusals gathered before the failure are not reported along
    // with it.
    read = BarsRead{};
    read.failure = reader.failure() ? CsvFailureOf(*reader.failure()) : *placer.failure();
    return read;
  }
  placer.Finish(read);
  // With rows refused, the empty result is already explained by them, so this failure is set only
  // for a read that is otherwise good.
  if (read.ok() && read.days.empty()) {
    read.notes.clear();
    read.failure = BarsFailure{0, "",
                               placer.any_bar() ? "no bar within the trading hours (9:30 to 16:00 New York time)"
                                                : "no rows after the header"};
  }
  return read;
}

// A failure hides any refused rows, and a good read prints nothing. The notes are not printed
// here.
void ReportBars(const BarsRead& read, const std::string& csv_name, std::ostream& err) {
  if (read.failure) {
    const BarsFailure& f = *read.failure;
    if (f.line > 0) err << csv_name << ":" << f.line << ": " << f.detail << "\n";
    err << "velmorance-data: " << (f.names_file ? csv_name + ": " : "") << f.summary << "; nothing written\n";
    return;
  }
  if (read.refused.empty()) return;
  read.refused.Report(csv_name, err);
  err << "velmorance-data: "
      << Plural(read.refused.rows(), "row cannot be placed", "rows cannot be placed") << "; nothing written\n";
}

}  // namespace velmorance::datatool
