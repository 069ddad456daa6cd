// The data tool's days: the exchange's early closes, with the days the user adds or removes,
// and daily files read into the readings of their days.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/data/early_closes.h"
#include "tools/data/import_daily.h"

namespace dt = velmorance::datatool;
using velmorance::Date;
using velmorance::ParseIsoDate;

namespace {

// The result is dereferenced without a check, so this takes only literals that name a real day.
// Text that is no day, such as 2002-02-30, has to go through ParseDayList, which can report it.
Date Day(const char* iso) { return *ParseIsoDate(iso); }

struct RuleDay {
  const char* day;
  bool early;
};

// Each row pairs a day with the answer of the rules alone, before any user change. The false rows
// mark the edges: 2025-11-27 is Thanksgiving itself, a whole holiday and no short day, and
// 2026-07-03 is a Friday before a Saturday holiday. The years 2012 and 2050 lie one step outside
// the range on each side.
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
  // The streamed day names the row that failed, and EXPECT lets the remaining rows still run.
  for (const RuleDay& c : cases) EXPECT_EQ(dt::IsRuleEarlyClose(Day(c.day)), c.early) << c.day;
}

// The day in 2002 lies before the years of the rules, so only Add can make it an early close. The
// two days of 2024 are early by rule: Remove overrides that for one, while the untouched 24
// December still follows the rule.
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
  // Four ways to be refused: no day at all, an empty item after the last comma, a day that
  // February lacks, and a date with slashes. One bad item refuses the whole list, as the first day
  // of the second text is good.
  for (const char* bad : {"", "2002-07-05,", "2002-02-30", "07/05/2002"}) {
    EXPECT_FALSE(dt::ParseDayList(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

// Feeds the text to the tool's reader through a stream. The default closes hold no user days, so a
// test that passes none gets the early closes of the rules. The dt:: in the call picks the tool's
// function over this helper of the same name.
dt::BarsRead ReadDaily(const std::string& csv, const dt::EarlyCloses& closes = {}) {
  std::istringstream in(csv);
  return dt::ReadDaily(in, {closes});
}

// Renders what the tool would say about a read under the fixed name daily.csv, which is why the
// expected messages below start with that name. It also serves as the failure text of the
// assertions on ok().
std::string Report(const dt::BarsRead& read) {
  std::ostringstream err;
  dt::ReportBars(read, "daily.csv", err);
  return err.str();
}

// A day's opening and close, its volume on the close's row, the other hours closed; 13:00 on
// an early close; the 10:00 opening and the short layout before the week of 30 September 1985.
TEST(DailyFile, OneRowADay) {
  const dt::BarsRead read = ReadDaily(
      "Date,Open,High,Low,Close,Adj Close,Volume\n"
      "2024-11-27,44860.31,44938.14,44704.46,44722.06,44722.06,397380000\n"
      "2024-11-29,44835.16,44996.14,44821.86,44910.65,44910.65,181240000\n"
      "1985-03-07,1268.2,1275.1,1262.3,1270.5,1270.5,111222333\n");
  // Stops here on a refused read, because the at() calls below would throw for a day that is not
  // there.
  ASSERT_TRUE(read.ok()) << Report(read);
  ASSERT_EQ(read.days.size(), 3u);
  const auto& whole = read.days.at(Day("2024-11-27"));
  EXPECT_EQ(whole.layout, velmorance::kLongLayout);
  ASSERT_EQ(whole.readings.size(), 8u);
  EXPECT_EQ(whole.readings[0], 44860.31f);
  EXPECT_EQ(whole.readings[7], 44722.06f);
  // The hours between are empty optionals, not readings of 0.
  for (size_t s = 1; s < 7; ++s) EXPECT_FALSE(whole.readings[s]) << s;
  // There is one volume fewer than readings, as the opening has none: volume i belongs to the hour
  // that ends at reading i + 1. The close at reading 7 therefore puts its volume at index 6, in
  // thousands of shares: 397380000 becomes 397380.
  EXPECT_EQ(whole.volumes, (std::vector<float>{0, 0, 0, 0, 0, 0, 397380.0f}));
  const auto& half = read.days.at(Day("2024-11-29"));
  EXPECT_EQ(half.readings[4], 44910.65f);  // 13:00
  EXPECT_FALSE(half.readings[7]);
  // The close at 13:00 is reading 4, so the day's volume moves to index 3 and the afternoon stays
  // 0.
  EXPECT_EQ(half.volumes, (std::vector<float>{0, 0, 0, 181240.0f, 0, 0, 0}));
  const auto& short_day = read.days.at(Day("1985-03-07"));
  EXPECT_EQ(short_day.layout, velmorance::kShortLayout);
  // The short layout starts at 10:00 and has no 9:30 reading, so 16:00 is reading 6 here and not
  // 7.
  ASSERT_EQ(short_day.readings.size(), 7u);
  EXPECT_EQ(short_day.readings[0], 1268.2f);
  EXPECT_EQ(short_day.readings[6], 1270.5f);
  EXPECT_EQ(short_day.volumes.back(), 111222.333f);
  ASSERT_EQ(read.notes.size(), 1u);
  EXPECT_EQ(read.notes[0], "1 early close, the close at 13:00: 2024-11-29");

  // With the rule's day removed by the user, the same date counts as a whole day: its close goes
  // to 16:00 at index 7, and the note about early closes disappears.
  dt::EarlyCloses none;
  none.Remove(Day("2024-11-29"));
  const dt::BarsRead whole_day = ReadDaily("date,open,close,volume\n2024-11-29,1,2,3000\n", none);
  ASSERT_TRUE(whole_day.ok()) << Report(whole_day);
  EXPECT_EQ(whole_day.days.at(Day("2024-11-29")).readings[7], 2.0f);
  EXPECT_TRUE(whole_day.notes.empty());
}

struct DailyCase {
  const char* name;
  const char* csv;
  const char* report;  // what ReportBars writes; empty for a good read
  const char* note;    // the first note of a good read
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// its raw bytes.
void PrintTo(const DailyCase& c, std::ostream* os) { *os << c.name; }

class DailyFileCases : public ::testing::TestWithParam<DailyCase> {};

TEST_P(DailyFileCases, AreReadOrRefusedWithTheReason) {
  const dt::BarsRead read = ReadDaily(GetParam().csv);
  EXPECT_EQ(Report(read), GetParam().report);
  // A refused read is judged by its report alone, so its case leaves the note empty. A good read
  // in this table must carry at least one note.
  if (read.ok()) {
    ASSERT_FALSE(read.notes.empty());
    EXPECT_EQ(read.notes[0], GetParam().note);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DailyFileCases,
    ::testing::Values(
        DailyCase{"HolidayWithoutPrices", "date,open,close,volume\n2024-03-04,1,2,3\n2024-03-05,,,0\n2024-03-06,NaN,null,\n",
                  "", "2 rows without an open or a close passed over"},
        DailyCase{"NoVolumeColumn", "\"Date\",\"Open\",\"Close\"\n2024-03-04,1,2\n", "",
                  "no volume column: every volume is 0"},
        DailyCase{"BadRows",
                  "date,open,close,volume\n2024-03-09,1,2,3\n2024-03-04,0,2,3\n2024-03-05,1,,3\n2024-03-06,1,2,-3\n"
                  "2024-03-07,1,2,3\n2024-03-07,1,2,3\n2050-01-04,1,2,3\n2024-03-08,1,2\n",
                  "daily.csv:2: 2024-03-09 is a Saturday, not a weekday\n"
                  "daily.csv:3: open \"0\" is not above 0\n"
                  "daily.csv:4: close is empty\n"
                  "daily.csv:5: volume \"-3\" is negative\n"
                  "daily.csv:7: a second row for 2024-03-07 (the first is on line 6)\n"
                  "daily.csv:9: expected 4 fields, as the header names, found 3\n"
                  "daily.csv:8: 1 row (line 8) lies in a week of 2050 (a week belongs to the year of its Thursday); "
                  "the program looks only for 1982 to 2049\n"
                  "velmorance-data: 7 rows cannot be placed; nothing written\n",
                  ""},
        DailyCase{"IntradayBars", "timestamp,open,close,volume\n2024-03-04T09:30:00-05:00,1,2,3\n",
                  "daily.csv:2: \"2024-03-04T09:30:00-05:00\" is a time of day, not a date\n"
                  "velmorance-data: daily.csv: holds intraday bars, not one row a day; import --bars reads them; "
                  "nothing written\n",
                  ""},
        DailyCase{"DateAndTimeColumns", "date,time,open,close,volume\n2024-03-04,09:30,1,2,3\n",
                  "daily.csv:1: the header names a time column (\"date,time,open,close,volume\")\n"
                  "velmorance-data: daily.csv: holds intraday bars, not one row a day; import --bars reads them; "
                  "nothing written\n",
                  ""},
        DailyCase{"NoClose", "date,open,volume\n2024-03-04,1,3\n",
                  "daily.csv:1: expected a header naming the columns date, open, close and volume (in any case; high, "
                  "low, Adj Close and others are passed over), found \"date,open,volume\"\n"
                  "velmorance-data: daily.csv: no header naming the columns date, open, close and volume; nothing "
                  "written\n",
                  ""},
        DailyCase{"BracketedColumns", "<DATE>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n20240304,1,2,1,2,1000\n20240305,,,,,\n", "",
                  "1 row without an open or a close passed over"},
        DailyCase{"SlashedDates", "Date,Open,Close,Volume\n01/02/2024,1,2,3\n01/03/2024,1,2,3\n",
                  "daily.csv:2: \"01/02/2024\" is written NN/NN/YYYY, which may put the day or the month first; dates "
                  "are taken as YYYY-MM-DD (or YYYYMMDD, or DD.MM.YYYY) (2 rows, lines 2 to 3)\n"
                  "velmorance-data: 2 rows cannot be placed; nothing written\n",
                  ""},
        DailyCase{"OnlyHolidays", "date,open,close,volume\n2024-03-04,,,\n",
                  "velmorance-data: daily.csv: no day with an open and a close after the header; nothing written\n", ""}),
    [](const ::testing::TestParamInfo<DailyCase>& info) { return info.param.name; });

}  // namespace
