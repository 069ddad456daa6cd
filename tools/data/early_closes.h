// The days the New York Stock Exchange closes at 13:00. The exchange's present rules (in force
// since 2013) are applied from 2013 to 2049: the day after Thanksgiving, and 24 December and
// 3 July when they fall on a Monday to Thursday. Before 2013 the rules differed, so no day is
// known there unless the user names it; the user may also add a day the exchange announces,
// or remove one (--early-close, --no-early-close).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/year_dates.h"

namespace velmorance::datatool {

inline constexpr int kEarlyCloseRulesFrom = 2013;
inline constexpr int kEarlyCloseRulesTo = 2049;
inline constexpr int kEarlyCloseMinute = 13 * 60;

// Whether the exchange's present rules make day an early close (years 2013 to 2049 only).
bool IsRuleEarlyClose(Date day);

class EarlyCloses {
 public:
  void Add(Date day);     // an early close, whatever the rules say
  void Remove(Date day);  // a full day, whatever the rules say
  bool Has(Date day) const;

 private:
  std::set<Date> added_, removed_;
};

// The days of an option's value "YYYY-MM-DD,YYYY-MM-DD,…" (blanks around each allowed);
// nullopt with the reason when one is no such day or the list is empty.
std::optional<std::vector<Date>> ParseDayList(std::string_view text, std::string* why);

}  // namespace velmorance::datatool
