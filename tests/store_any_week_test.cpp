// The moves to any week at once on data whose WeekDates follow the calendar (the demo data, and
// a copy of it with a year left out): the first and last week, a day's week, a year's first
// week, a day in a gap between the files, a day outside the data.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "store/store.h"
#include "store/year_dates.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace chr = std::chrono;
namespace fs = std::filesystem;

Date Day(int y, unsigned m, unsigned d) { return chr::year{y} / chr::month{m} / chr::day{d}; }

const std::string kDemo = std::string(VELMORANCE_DEMO_DIR) + "/";

// The demo's data: the week of Monday 3 May 1982 to the last week of 1989.
struct Store {
  explicit Store(const std::string& data_path) {
    store.Rescan(data_path);
    store.StartAt(store.Catalogue().N());
  }
  // The stored WeekDate of the cursor's week, and the layout of its entry.
  std::string WeekDate() const { return store.WeeksEndingAt(store.Cursor(), 1).weeks.at(0).WeekDate(); }
  char Layout() const { return store.Catalogue()[store.Cursor().CurYear].Layout; }

  DataStore store{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
};

struct DateCase {
  const char* named;
  DateOutcome outcome;
  const char* week_date;  // where the cursor stands after it
  char layout;
};

TEST(GoToDate, TheWeekWithTheSmallestWeekDateAfterTheDay) {
  const DateCase cases[] = {
      {"1987-10-19", DateOutcome::InItsWeek, "10-26-87", kLongLayout},  // Monday
      {"10-23-87", DateOutcome::InItsWeek, "10-26-87", kLongLayout},    // Friday
      {"10-24-1987", DateOutcome::InItsWeek, "10-26-87", kLongLayout},  // Saturday: the week just ended
      {"1987-10-25", DateOutcome::InItsWeek, "10-26-87", kLongLayout},  // Sunday
      {"1987-10-26", DateOutcome::InItsWeek, "11-02-87", kLongLayout},
      // The two parts of 1985.
      {"1985-09-27", DateOutcome::InItsWeek, "09-30-85", kShortLayout},
      {"1985-09-30", DateOutcome::InItsWeek, "10-07-85", kLongLayout},
      // A year alone: its first week (1985's holds the last day of 1984), the data's first.
      {"1985", DateOutcome::InItsWeek, "01-07-85", kShortLayout},
      {"1982", DateOutcome::InItsWeek, "05-10-82", kShortLayout},
      {"1988", DateOutcome::InItsWeek, "01-11-88", kLongLayout},
      // New Year's Day 1988 is a Friday of 1987's last week.
      {"1988-01-01", DateOutcome::InItsWeek, "01-04-88", kLongLayout},
      // The ends of the data.
      {"1982-05-03", DateOutcome::InItsWeek, "05-10-82", kShortLayout},
      {"1989-12-31", DateOutcome::InItsWeek, "01-01-90", kLongLayout},
      {"1982-05-02", DateOutcome::NoData, "01-01-90", kLongLayout},
      {"1975-01-01", DateOutcome::NoData, "01-01-90", kLongLayout},
      {"1990-01-01", DateOutcome::NoData, "01-01-90", kLongLayout},
      {"1975", DateOutcome::NoData, "01-01-90", kLongLayout},
      {"2049", DateOutcome::NoData, "01-01-90", kLongLayout},
  };
  for (const DateCase& c : cases) {
    Store s(kDemo);  // from the last week, as at the start
    const std::optional<DayAsked> asked = ParseDayAsked(c.named);
    ASSERT_TRUE(asked) << c.named;
    const DateMove move = s.store.GoTo(*asked);
    EXPECT_EQ(move.outcome, c.outcome) << c.named;
    EXPECT_EQ(move.first_week_date, "05-10-82") << c.named;
    EXPECT_EQ(move.last_week_date, "01-01-90") << c.named;
    EXPECT_EQ(s.WeekDate(), c.week_date) << c.named;
    EXPECT_EQ(s.Layout(), c.layout) << c.named;
  }
}

// The demo's files without 1984's pair: a gap between 1983 and 1985.
class WithAGap : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::directory_entry& f : fs::directory_iterator(VELMORANCE_DEMO_DIR)) {
      const std::string name = f.path().filename().string();
      if (name != "DJ84.DJA" && name != "VOL84.DJA") fs::copy_file(f.path(), dir.path() / name);
    }
  }
  testing::TempDir dir;
};

TEST_F(WithAGap, ADayOrAYearInTheGapGoesToTheFirstWeekAfterIt) {
  const DateCase cases[] = {
      {"1984-06-01", DateOutcome::AfterGap, "01-07-85", kShortLayout},
      {"1984", DateOutcome::AfterGap, "01-07-85", kShortLayout},
      {"1983-12-30", DateOutcome::InItsWeek, "01-02-84", kShortLayout},  // 1983's last week
      {"1984-12-31", DateOutcome::InItsWeek, "01-07-85", kShortLayout},  // 1985's first week
  };
  for (const DateCase& c : cases) {
    Store s(dir.DataPath());
    const DateMove move = s.store.GoTo(*ParseDayAsked(c.named));
    EXPECT_EQ(move.outcome, c.outcome) << c.named;
    EXPECT_EQ(s.WeekDate(), c.week_date) << c.named;
    EXPECT_EQ(s.Layout(), c.layout) << c.named;
  }
}

TEST(GoToDate, OutsideTheDataTheCursorStaysWhereItWas) {
  Store s(kDemo);
  ASSERT_EQ(s.store.Move(-60), MoveOutcome::Moved);
  const WeekCursor before = s.store.Cursor();
  EXPECT_EQ(s.store.GoToDate(Day(1975, 1, 1)).outcome, DateOutcome::NoData);
  EXPECT_EQ(s.store.Cursor().CurYear, before.CurYear);
  EXPECT_EQ(s.store.Cursor().CurWeek, before.CurWeek);
}

TEST(GoToFirstAndLastWeek, TheEndsOfTheDataAndFalseWhereTheCursorIsAlready) {
  Store s(kDemo);
  EXPECT_FALSE(s.store.GoToLastWeek());
  EXPECT_EQ(s.WeekDate(), "01-01-90");
  EXPECT_TRUE(s.store.GoToFirstWeek());
  EXPECT_EQ(s.WeekDate(), "05-10-82");
  EXPECT_FALSE(s.store.GoToFirstWeek());
  EXPECT_EQ(s.store.Move(-1), MoveOutcome::BeforeFirstYear);  // the moves go on from there
  EXPECT_TRUE(s.store.GoToLastWeek());
  EXPECT_EQ(s.WeekDate(), "01-01-90");
  EXPECT_EQ(s.store.Move(+1), MoveOutcome::AfterLastYear);
}

// From a week reached by a date the one-year move follows the store's rule as from a week reached
// by moves and shown in the listing: back from 1986's second week it passes through the long
// part of 1985. A plot's reading from before the jump (ended in 1983) does not steer it.
TEST(GoToDate, TheOneYearMoveFromThereFollowsTheStoresRule) {
  Store by_date(kDemo), by_moves(kDemo);
  by_date.store.ReadingEndedIn(static_cast<int16_t>(by_date.store.Catalogue().EntryOfYear(83)));
  ASSERT_EQ(by_date.store.GoToDate(Day(1986, 1, 15)).outcome, DateOutcome::InItsWeek);
  while (by_moves.WeekDate() != by_date.WeekDate()) ASSERT_EQ(by_moves.store.Move(-1), MoveOutcome::Moved);
  by_moves.store.ReadingEndedIn(by_moves.store.Cursor().CurYear);
  for (Store* s : {&by_date, &by_moves}) ASSERT_EQ(s->store.Move(-52), MoveOutcome::Moved);
  EXPECT_EQ(by_date.WeekDate(), by_moves.WeekDate());
  EXPECT_EQ(by_date.WeekDate(), "01-21-85");
  EXPECT_EQ(by_date.Layout(), kShortLayout);
}

}  // namespace
}  // namespace velmorance
