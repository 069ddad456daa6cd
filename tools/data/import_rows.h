// The rows of an import's CSV placed into weeks, and what is wrong with those that have no
// place, in memory that the years of the files bound, whatever the rows.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "tools/data/csv_reader.h"
#include "tools/data/week_map.h"

namespace velmorance::datatool {

class RowPlacer {
 public:
  static constexpr size_t kMostListed = 20;  // refused rows listed one by one, then a count

  // keep_findings: values that info reports as findings (not finite, negative) are imported;
  // without it their rows are refused.
  explicit RowPlacer(bool keep_findings) : keep_findings_(keep_findings) {}

  // Places a row (a record after the header): date, time, djia, volume.
  void Place(const CsvRecord& row);

  const std::map<PairKey, WeekMap>& weeks() const { return weeks_; }
  bool refused() const { return unplaced_ + findings_ > 0; }

  // The refused rows as "NAME:LINE: why" (the first kMostListed, then a count), one line for
  // each year the program does not look for with its rows, then a summary line.
  void Report(const std::string& csv_name, std::ostream& err) const;

 private:
  struct YearRows {
    long long rows = 0;
    int first_line = 0, last_line = 0;
  };
  void Refuse(int line, std::string why, bool finding);

  bool keep_findings_;
  std::map<PairKey, WeekMap> weeks_;
  std::map<PairKey, std::map<Date, std::vector<int>>> line_of_slot_;  // 0 where no row came
  struct Listed {
    int line;
    std::string why;
  };
  std::vector<Listed> listed_;
  long long unplaced_ = 0, findings_ = 0;
  std::map<int, YearRows> other_years_;  // rows in weeks of years that are not looked for
};

}  // namespace velmorance::datatool
