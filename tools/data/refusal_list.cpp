// Refused rows, listed.
#include "tools/data/refusal_list.h"

#include <ostream>

#include "store/year_dates.h"
#include "tools/data/plural.h"

namespace velmorance::datatool {

// Keeps a running total of refused rows with enough detail to describe them, and prints both in
// Report. The three Refuse methods all add to rows_, but this one stores a limited number of
// reasons: once kMostListed are held, a new reason is dropped while its rows still count. Report
// finds the rows it has not described by subtracting the others from that total.
void RefusalList::Refuse(int line, std::string why, long long rows) {
  rows_ += rows;
  if (listed_.size() < kMostListed) listed_.push_back({line, std::move(why), rows});
}

void RefusalList::RefuseInYear(int year, int line) {
  YearRows& rows = other_years_[year];
  // The map makes a zeroed entry for a new year, so its first row sets first_line. No line numbers
  // are compared: the range printed is right when rows arrive in file order.
  if (rows.rows++ == 0) rows.first_line = line;
  rows.last_line = line;
  ++rows_;
}

void RefusalList::RefuseAlike(int line, std::string why) {
  if (alike_.rows++ == 0) {
    alike_.first_line = line;
    alike_why_ = std::move(why);
  }
  alike_.last_line = line;
  ++rows_;
}

void RefusalList::Report(const std::string& csv_name, std::ostream& err) const {
  long long more = rows_ - alike_.rows;
  if (alike_.rows > 0) {
    err << csv_name << ":" << alike_.first_line << ": " << alike_why_
        << (alike_.rows == 1 ? "" : " (" + std::to_string(alike_.rows) + " rows, lines " +
                                        std::to_string(alike_.first_line) + " to " + std::to_string(alike_.last_line) + ")")
        << "\n";
  }
  bool one_row_each = true;  // then the first rows are listed, else the first reasons
  for (const Listed& l : listed_) {
    err << csv_name << ":" << l.line << ": " << l.why << "\n";
    more -= l.rows;
    // A single entry that covers several rows changes the wording below, since the entries listed
    // then stand for more rows than their number.
    one_row_each = one_row_each && l.rows == 1;
  }
  // For example, 25 one-row reasons and 5 rows in another year make rows_ 30; less the 20 listed
  // and these 5, 5 remain.
  for (const auto& [year, rows] : other_years_) more -= rows.rows;
  if (more > 0) {
    err << csv_name << ": and " << Plural(more, "more refused row", "more refused rows") << " (the first "
        << kMostListed << (one_row_each ? " are listed)\n" : " reasons are listed)\n");
  }
  for (const auto& [year, rows] : other_years_) {
    err << csv_name << ":" << rows.first_line << ": "
        << (rows.rows == 1 ? "1 row (line " + std::to_string(rows.first_line) + ") lies in a week of "
                           : std::to_string(rows.rows) + " rows (lines " + std::to_string(rows.first_line) + " to " +
                                 std::to_string(rows.last_line) + ") lie in weeks of ")
        << year << " (a week belongs to the year of its Thursday); the program looks only for " << kFirstYear
        << " to " << kLastYear << "\n";
  }
}

}  // namespace velmorance::datatool
