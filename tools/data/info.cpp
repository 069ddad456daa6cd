// velmorance-data info: the report.
#include "tools/data/info.h"

#include <cstdio>
#include <filesystem>
#include <ostream>


#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/year_dates.h"
#include "tools/data/data_dir.h"
#include "tools/data/info_checks.h"
#include "tools/data/quoted.h"

namespace velmorance::datatool {

namespace {

using Kind = Remark::Kind;

// Produces the report of the info command as text or as one JSON document. RunInfo resolves the
// directory, builds the catalogue and gathers the remarks before it writes to out, so a failure in
// those steps leaves out empty. The counts of weeks, findings and notes are taken once and serve
// both forms, and the number of findings also decides the exit status. In the text form catalogue
// and summary go to out and the remarks to err, with flushes between them to keep their order.
constexpr const char* kRecordNumbers =
    "(record numbers count from 1 in each file: a PriceFile's record 1 holds its WeekCount, so its record N + 1 "
    "holds week N; a VolumeFile's record N holds week N)";

// A JSON string; a stored WeekDate's bytes as bytes.
std::string Json(const std::string& text, bool as_bytes = false) {
  return Quoted(text, as_bytes ? QuoteStyle::JsonBytes : QuoteStyle::Json);
}

// Zeros mean "not about one": record 3 with week 2 gives "FILE: record 3 (week 2)", week 2 alone
// "FILE: week 2", and neither gives the bare file name.
std::string Location(const Remark& r) {
  std::string text = r.file;
  if (r.record > 0) {
    text += ": record " + std::to_string(r.record);
    if (r.week > 0) text += " (week " + std::to_string(r.week) + ")";
  } else if (r.week > 0) {
    text += ": week " + std::to_string(r.week);
  }
  return text;
}

void TextCatalogue(const std::string& data_path, const YearCatalogue& catalogue, std::ostream& out) {
  out << "Catalogue of " << data_path << ", as the program builds it:\n";
  if (catalogue.entries.empty()) {
    out << "  (empty: the program would ask for another directory)\n";
    return;
  }
  out << "  entry  year  layout  weeks  first WeekDate  last WeekDate  files\n";
  for (int i = 1; i <= catalogue.N(); ++i) {
    const YearEntry& e = catalogue[i];
    char line[160];
    // The column widths are the lengths of the heading's words (5 for "entry", 14 for "first
    // WeekDate"), so a changed heading needs its width changed here too.
    std::snprintf(line, sizeof line, "  %5d  %4d  %-6s  %5d  %-14s  %-13s  %s %s\n", i, CalendarYearOf(e.Year),
                  InfoForLayout(e.Layout).Name, e.Weeks, Quoted(e.FirstDate).c_str(),
                  Quoted(e.LastDate).c_str(), PriceFileName("", e.Year, e.Layout).c_str(),
                  VolumeFileName("", e.Year, e.Layout).c_str());
    out << line;
  }
}

// The caller has written the opening bracket; this writes the items and the closing one. Without a
// remark of this kind the result is "[]" on one line. Record and week are left out when they are
// 0.
void JsonRemarks(const std::vector<Remark>& remarks, Kind kind, std::ostream& out) {
  bool first = true;
  for (const Remark& r : remarks) {
    if (r.kind != kind) continue;
    out << (first ? "\n" : ",\n") << "    {\"file\": " << Json(r.file);
    if (r.record > 0) out << ", \"record\": " << r.record;
    if (r.week > 0) out << ", \"week\": " << r.week;
    out << ", \"message\": " << Json(r.text) << "}";
    first = false;
  }
  out << (first ? "]" : "\n  ]");
}

void JsonReport(const std::string& data_path, const YearCatalogue& catalogue, const std::vector<Remark>& remarks,
                int weeks, int findings, std::ostream& out) {
  out << "{\n  \"directory\": " << Json(data_path) << ",\n  \"catalogue\": [";
  for (int i = 1; i <= catalogue.N(); ++i) {
    const YearEntry& e = catalogue[i];
    out << (i > 1 ? ",\n" : "\n") << "    {\"entry\": " << i << ", \"year\": " << CalendarYearOf(e.Year)
        << ", \"year_number\": " << e.Year << ", \"layout\": " << Json(InfoForLayout(e.Layout).Name)
        << ", \"weeks\": " << e.Weeks << ", \"first_date\": " << Json(e.FirstDate, true)
        << ", \"last_date\": " << Json(e.LastDate, true)
        << ", \"price_file\": " << Json(PriceFileName("", e.Year, e.Layout))
        << ", \"volume_file\": " << Json(VolumeFileName("", e.Year, e.Layout)) << "}";
  }
  out << (catalogue.N() > 0 ? "\n  ],\n" : "],\n");
  out << "  \"findings\": [";
  JsonRemarks(remarks, Kind::Finding, out);
  out << ",\n  \"notes\": [";
  JsonRemarks(remarks, Kind::Note, out);
  // Notes are what is left of the remarks, so findings has to be counted from this same list; a
  // larger number would wrap round in the unsigned subtraction.
  out << ",\n  \"summary\": {\"pairs\": " << catalogue.N() << ", \"weeks\": " << weeks
      << ", \"findings\": " << findings << ", \"notes\": " << remarks.size() - static_cast<size_t>(findings)
      << "}\n}\n";
}

}  // namespace

int RunInfo(const InfoRequest& request, const HostPaths& host, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<std::string> folder = HostDirectory(request.dir, host, &why);
  if (!folder) {
    err << "velmorance-data: " << request.dir << ": " << why << "\n";
    return 1;
  }
  const std::string data_path = DataPathOf(request.dir);
  YearCatalogue catalogue;
  std::vector<Remark> remarks;
  try {
    // Both scans stay inside the try, as a StoreError from either ends the run with status 1 and
    // one message.
    catalogue = ScanDataPath(data_path, host);
    remarks = CheckDataPath(data_path, *folder, host);
  } catch (const StoreError& e) {
    err << "velmorance-data: " << e.what() << "\n";
    return 1;
  }
  if (catalogue.entries.empty()) {
    // Put in front of the other remarks and before the counting below, so that an empty catalogue
    // by itself makes the exit status 1.
    remarks.insert(remarks.begin(), {Kind::Finding, *folder, 0, 0, "no pair of year files that the program looks for"});
  }

  int weeks = 0, findings = 0;
  for (const YearEntry& e : catalogue.entries) weeks += e.Weeks;
  for (const Remark& r : remarks) findings += r.kind == Kind::Finding ? 1 : 0;
  const int notes = static_cast<int>(remarks.size()) - findings;

  if (request.json) {
    JsonReport(data_path, catalogue, remarks, weeks, findings, out);
  } else {
    TextCatalogue(data_path, catalogue, out);
    out.flush();  // the catalogue before the remarks when both streams go to one place
    bool numbered_apart = false;  // a remark whose record number is not its week's
    for (const Remark& r : remarks) {
      err << Location(r) << ": " << (r.kind == Kind::Note ? "note: " : "") << r.text << "\n";
      // Remarks on a week's prices carry record w + 1 for week w and set this; those on volumes
      // carry the same number twice and do not. The explanation of record numbers is printed only
      // when it is needed.
      numbered_apart = numbered_apart || (r.record > 0 && r.week > 0 && r.record != r.week);
    }
    if (numbered_apart) err << kRecordNumbers << "\n";
    // Sends the remarks off before the summary line goes to the other stream.
    err.flush();
    out << catalogue.N() << (catalogue.N() == 1 ? " pair, " : " pairs, ") << weeks
        << (weeks == 1 ? " week: " : " weeks: ") << findings << (findings == 1 ? " finding, " : " findings, ")
        << notes << (notes == 1 ? " note\n" : " notes\n");
  }
  // Buffered output may fail only when it is written, as on a full disk, so the flush has to come
  // before the test of out. A lost report gives 1 even without findings.
  out.flush();
  if (!out) {
    err << "velmorance-data: cannot write the report\n";
    return 1;
  }
  return findings > 0 ? 1 : 0;
}

}  // namespace velmorance::datatool
