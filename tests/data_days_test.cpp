// The data tool's days: the exchange's early closes, with the days the user adds or removes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/data/early_closes.h"

namespace dt = velmorance::datatool;
using velmorance::Date;
using velmorance::ParseIsoDate;

namespace {

Date Day(const char* iso) { return *ParseIsoDate(iso); }

struct RuleDay {
  const char* day;
  bool early;
};

TEST(EarlyCloses, ThePresentRulesFrom2013To2049) {
  const RuleDay cases[] = {
      {"2013-07-03", true},  {"2013-11-29", true},  {"2013-12-24", true},   // Wednesday, Friday, Tuesday
      {"2021-07-02", false}, {"2021-12-24", false},                        // 3 July a Saturday, 24 December a Friday
      {"2022-11-25", true},  {"2022-12-23", false},                        // 24 December a Saturday
      {"2024-07-03", true},  {"2024-11-29", true},  {"2024-12-24", true},  {"2024-12-31", false},
      {"2025-07-03", true},  {"2025-11-28", true},  {"2025-12-24", true},  {"2025-11-27", false},
      {"2026-07-03", false}, {"2026-12-24", true},                         // 3 July a Friday
      {"2049-11-26", true},  {"2049-12-24", false},                        // a Friday
      {"2012-11-23", false}, {"2012-07-03", false}, {"2050-11-25", false}, // outside the years of the rules
  };
  for (const RuleDay& c : cases) EXPECT_EQ(dt::IsRuleEarlyClose(Day(c.day)), c.early) << c.day;
}

TEST(EarlyCloses, TheUsersDaysComeFirst) {
  dt::EarlyCloses closes;
  closes.Add(Day("2002-07-05"));
  closes.Remove(Day("2024-11-29"));
  EXPECT_TRUE(closes.Has(Day("2002-07-05")));
  EXPECT_FALSE(closes.Has(Day("2024-11-29")));
  EXPECT_TRUE(closes.Has(Day("2024-12-24")));
  closes.Add(Day("2024-11-29"));  // the last word holds
  EXPECT_TRUE(closes.Has(Day("2024-11-29")));
}

TEST(EarlyCloses, ListsOfDays) {
  std::string why;
  const auto list = dt::ParseDayList("2002-07-05, 2003-12-26", &why);
  ASSERT_TRUE(list) << why;
  EXPECT_EQ(*list, (std::vector<Date>{Day("2002-07-05"), Day("2003-12-26")}));
  for (const char* bad : {"", "2002-07-05,", "2002-02-30", "07/05/2002"}) {
    EXPECT_FALSE(dt::ParseDayList(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

}  // namespace
