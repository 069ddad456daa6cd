// The rows of an import's CSV placed into weeks, and what is wrong with those that have no
// place, in memory that the years of the files bound, whatever the rows.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "tools/data/csv_reader.h"
#include "tools/data/refusal_list.h"
#include "tools/data/week_map.h"

namespace velmorance::datatool {

// When the header seems to use ';' as the separator and row (the first after it) holds a
// number with a decimal comma, the hint for that too ("; \"1160,5\" looks like a number with a
// decimal comma, where this form takes 1160.5"), so that both come at once. Empty otherwise.
std::string DecimalCommaAfterSemicolons(const CsvRecord& header, const CsvRecord& row);

class RowPlacer {
 public:

  // keep_findings: values that info reports as findings (not finite, negative) are imported;
  // without it their rows are refused.
  explicit RowPlacer(bool keep_findings) : keep_findings_(keep_findings) {}

  // Places a row (a record after the header): date, time, djia, volume. A field that is not
  // empty names its value (0 is a closed hour); an empty one names nothing, and a new file
  // holds 0 there.
  void Place(const CsvRecord& row);

  const std::map<PairKey, PatchMap>& weeks() const { return weeks_; }
  std::map<PairKey, PatchMap> TakeWeeks() { return std::move(weeks_); }
  bool refused() const { return !refused_.empty(); }

  // The refused rows as the RefusalList lists them, then a summary line.
  void Report(const std::string& csv_name, std::ostream& err) const;

 private:
  void Refuse(int line, std::string why, bool finding = false);

  bool keep_findings_;
  std::map<PairKey, PatchMap> weeks_;
  std::map<PairKey, std::map<Date, std::vector<int>>> line_of_slot_;  // 0 where no row came
  RefusalList refused_;
  long long findings_ = 0;  // of refused_'s rows, the rest cannot be placed
};

}  // namespace velmorance::datatool
