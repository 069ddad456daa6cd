// The rows of an import's CSV that are refused, in memory that does not grow with them: the
// first kMostListed reasons one by one with their lines, then a count, and the rows in weeks of
// years the program does not look for (kFirstYear to kLastYear) as one line a year. The plain
// import and the bars import both list their refusals here.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace velmorance::datatool {

class RefusalList {
 public:
  static constexpr size_t kMostListed = 20;

  // A reason at line, for rows rows (a reason may cover a whole day's bars).
  void Refuse(int line, std::string why, long long rows = 1);
  // A row at line in a week of year.
  void RefuseInYear(int year, int line);
  // A row refused for what refuses the whole file (dates in a form whose order cannot be told):
  // listed once, with the first row's reason and the count of the rows.
  void RefuseAlike(int line, std::string why);

  long long rows() const { return rows_; }
  bool empty() const { return rows_ == 0; }

  // "NAME:LINE: why" for the reasons listed, "NAME: and N more refused rows", then a line for
  // each year the program does not look for that rows fell in.
  void Report(const std::string& csv_name, std::ostream& err) const;

 private:
  struct Listed {
    int line;
    std::string why;
    long long rows;
  };
  struct YearRows {
    long long rows = 0;
    int first_line = 0, last_line = 0;
  };
  std::vector<Listed> listed_;
  std::map<int, YearRows> other_years_;
  YearRows alike_;
  std::string alike_why_;
  long long rows_ = 0;
};

}  // namespace velmorance::datatool
