// Placing the rows of an import.
#include "tools/data/import_rows.h"

#include <optional>
#include <ostream>

#include "store/datafiles.h"
#include "tools/data/csv_form.h"
#include "tools/data/plural.h"
#include "tools/data/quoted.h"
#include "tools/data/value_check.h"

namespace velmorance::datatool {

namespace {

// Turns the records of an import's CSV into patches of weeks, grouped by year and layout, and
// gathers refusals for the rows that do not fit. Place tests field count, day, year, time and
// values in that order before it touches the maps. Beside the patches it keeps the line that
// filled each reading, and so catches a second row for the same time. A row refused for a finding
// is in its patch already, so weeks_ holds what may be written only while refused() is false;
// after refusals, Report ends the list with a summary.
std::string SlotList(char layout) {
  const LayoutInfo info = InfoForLayout(layout);
  std::string list;
  for (int s = 1; s <= info.PricesPerDay; ++s) {
    if (s > 1) list += ' ';
    list += ClockText(SlotMinutes(layout, s));
  }
  return list;
}

// When text reads as a value once its one comma is a point, a hint that says so: for a field,
// ": a decimal comma, where this form takes 1160.5"; for text made of two fields (quote_text),
// "; "1160,5" looks like a number with a decimal comma, where this form takes 1160.5". Empty
// otherwise.
std::string DecimalCommaHint(const std::string& text, bool quote_text) {
  // Exactly one comma with text on both sides qualifies: "1160,5" goes on to be tried as 1160.5,
  // while ",5", "1160," and "1,160,5" give no hint.
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == text.size() ||
      text.find(',', comma + 1) != std::string::npos) {
    return "";
  }
  std::string point = text;
  point[comma] = '.';
  if (!ParseValue(point).value) return "";
  return (quote_text ? "; " + Quoted(text) + " looks like a number with a decimal comma" : ": a decimal comma") +
         ", where this form takes " + point;
}

// Why a row has other than 4 fields, with what it seems to hold.
std::string FieldCountProblem(const CsvRecord& row) {
  std::string why = "expected 4 fields (" + std::string(kCsvHeader) + "), found " + std::to_string(row.fields.size());
  // A wrong separator also gives a wrong field count, so its hint is tried first and the decimal
  // comma is looked for only without one.
  if (const std::string hint = SeparatorHint(row); !hint.empty()) return why + hint;
  // A decimal comma in a field that is not quoted splits it in two.
  const auto& f = row.fields;
  // Fields 0 and 1 are date and time, so joining starts at 2. "2024-03-04,10:00,1160,5,200" has 5
  // fields, and fields 2 and 3 join to "1160,5"; with both values split there are 6, hence the
  // limit.
  for (size_t i = 2; i + 1 < f.size() && f.size() <= 6; ++i) {
    if (const std::string hint = DecimalCommaHint(f[i] + "," + f[i + 1], true); !hint.empty()) return why + hint;
  }
  return why;
}

}  // namespace

std::string DecimalCommaAfterSemicolons(const CsvRecord& header, const CsvRecord& row) {
  if (header.fields.size() != 1 || header.fields[0].find(';') == std::string::npos) return "";
  const std::string text = RecordText(row);
  for (size_t start = 0;;) {
    const size_t end = text.find(';', start);
    // On the last piece end is npos, and npos - start still covers what remains, so substr takes
    // the rest; the loop returns empty only after that piece was tried too.
    if (const std::string hint = DecimalCommaHint(text.substr(start, end - start), true); !hint.empty()) return hint;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// Counts a finding apart from the other refusals, so that Report can tell the two apart. Refusals
// that go straight to refused_ count as rows that cannot be placed.
void RowPlacer::Refuse(int line, std::string why, bool finding) {
  if (finding) ++findings_;
  refused_.Refuse(line, std::move(why));
}

void RowPlacer::Place(const CsvRecord& row) {
  const int line = row.line;
  const auto& f = row.fields;
  if (f.size() != 4) return Refuse(line, FieldCountProblem(row));

  std::string why;
  const std::optional<Date> day = ParseDay(f[0], &why);
  if (!day) {
    if (const std::string slashed = SlashedDateRefusal(f[0]); !slashed.empty()) return refused_.RefuseAlike(line, slashed);
    return Refuse(line, std::move(why));
  }
  const Date date = *day;
  const int weekday = WeekdayOf(date);
  if (weekday > kDaysPerWeek) return Refuse(line, IsoDate(date) + " is a " + WeekdayName(weekday) + ", not a weekday");

  // Year and layout come from the week's Monday, not from the day itself: Tuesday 2024-12-31 lies
  // in the week whose Thursday is 2025-01-02, so it goes to 2025.
  const Date monday = MondayOf(date);
  const int year = WeekYear(monday);
  if (year < kFirstYear || year > kLastYear) return refused_.RefuseInYear(year, line);
  const char layout = LayoutOfWeek(monday);
  const std::optional<int> minutes = ParseReadingTime(f[1]);
  if (!minutes) return Refuse(line, Quoted(f[1]) + " is not a time (HH:MM, or HH:MM:00)");
  const std::optional<int> slot = SlotAtMinutes(layout, *minutes);
  if (!slot) {
    return Refuse(line,
                  ClockText(*minutes) + " is no reading of the " + InfoForLayout(layout).Name + " layout of " +
                      IsoDate(date) + " (" + SlotList(layout) + ")");
  }

  const ParsedValue djia = ParseValue(f[2]);
  if (!djia.value) {
    return Refuse(line, "djia " + Quoted(f[2]) + " " + djia.problem + DecimalCommaHint(f[2], false));
  }
  const ParsedValue volume = ParseValue(f[3]);
  if (!volume.value) {
    return Refuse(line, "volume " + Quoted(f[3]) + " " + volume.problem + DecimalCommaHint(f[3], false));
  }
  // Slot 1 is the opening, which has no place among the volumes, so even a volume of 0 is refused
  // there; the field has to be empty.
  if (*slot == 1 && !f[3].empty()) {
    return Refuse(line,
                  "the opening at " + ClockText(*minutes) + " has no volume (the first hour's volume stands at " +
                      ClockText(SlotMinutes(layout, 2)) + ")");
  }

  const LayoutInfo info = InfoForLayout(layout);
  const PairKey key{YearNumberOf(year), layout};
  std::vector<int>& lines = line_of_slot_[key][monday];
  WeekPatch& patch = weeks_[key][monday];
  // An empty vector marks the week's first row. Lines gets the size of prices, so one index k
  // serves both.
  if (lines.empty()) {
    patch = ClosedPatch(layout);
    lines.assign(patch.values.prices.size(), 0);
  }
  // Days and slots count from 1, the index from 0: Tuesday's slot 3 at 8 prices a day is (2 - 1) *
  // 8 + 3 - 1 = 10.
  const size_t k = static_cast<size_t>((weekday - 1) * info.PricesPerDay + *slot - 1);
  // Tested before anything is written, so the values of the first row stay.
  if (lines[k] != 0) {
    return Refuse(line,
                  "a second row for " + IsoDate(date) + " " + ClockText(*minutes) + " (the first is on line " +
                      std::to_string(lines[k]) + ")");
  }
  lines[k] = line;
  patch.values.prices[k] = *djia.value;
  patch.price_named[k] = !f[2].empty();
  if (*slot > 1) {
    // Volumes start at slot 2, hence - 2: Tuesday's slot 3 at 7 volumes a day is (2 - 1) * 7 + 3 -
    // 2 = 8.
    const size_t v = static_cast<size_t>((weekday - 1) * info.VolumesPerDay + *slot - 2);
    patch.values.volumes[v] = *volume.value;
    patch.volume_named[v] = !f[3].empty();
  }

  if (keep_findings_) return;
  std::string findings;
  // Both values are looked at before refusing, so a row with two findings gives one refusal that
  // names both.
  for (const auto& [name, value] : {std::pair{"djia ", *djia.value}, std::pair{"volume ", *volume.value}}) {
    if (const char* why = ValueFinding(value)) {
      findings += (findings.empty() ? "" : ", ") + (name + FormatValue(value)) + " " + why;
    }
  }
  if (!findings.empty()) Refuse(line, findings, true);
}

void RowPlacer::Report(const std::string& csv_name, std::ostream& err) const {
  refused_.Report(csv_name, err);
  std::string summary;
  // Expects at least one refused row, or the summary stays empty. With 5 refused rows and 2
  // findings, 3 are reported as not placed.
  const long long unplaced = refused_.rows() - findings_;
  if (unplaced > 0) summary = Plural(unplaced, "row cannot be placed", "rows cannot be placed");
  if (findings_ > 0) {
    if (!summary.empty()) summary += ", ";
    summary += findings_ == 1 ? "1 row holds a value that info reports as a finding (--keep-findings imports it)"
                              : std::to_string(findings_) +
                                    " rows hold values that info reports as findings (--keep-findings imports them)";
  }
  err << "velmorance-data: " << summary << "; nothing written\n";
}

}  // namespace velmorance::datatool
