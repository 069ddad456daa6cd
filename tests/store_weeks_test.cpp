// The store's query: the weeks that end at a cursor's week, walked back across the catalogue
// (both parts of 1985, a gap), as read-only views that outlive later reads, with the cursor
// left alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/store.h"
#include "support/store_at.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

// Prices that tell their year, week, day and hour; volumes their year, week, day and hour.
float Price(int year, int w, int d, int h) { return static_cast<float>(100 * year + w) + d / 8.0f + h / 128.0f; }
float Volume(int year, int w, int d, int h) { return static_cast<float>(100000 * d + 1000 * year + 10 * w + h); }

class WeeksEndingAt : public ::testing::Test {
 protected:
  // Year `year`'s pair in `folder` (dir when not named), its values those of `values_of`.
  void Write(int year, char layout, int weeks, const testing::TempDir* folder = nullptr, int values_of = 0) {
    if (values_of == 0) values_of = year;
    testing::WriteYearFiles((folder ? *folder : dir).path(), {.year = year,
                                         .layout = layout,
                                         .weeks = weeks,
                                         .price = [values_of](int w, int d, int h) { return Price(values_of, w, d, h); },
                                         .volume = [values_of](int w, int d, int h) { return Volume(values_of, w, d, h); }});
  }
  void Scan() { store.Rescan(dir.DataPath()); }
  // The view holds week w of `year` in its layout, every value by day and hour.
  static void ExpectWeek(const WeekView& view, int year, char layout, int w) {
    const int prices = layout == 'N' ? 8 : 7, volumes = layout == 'N' ? 7 : 6;
    ASSERT_EQ(view.PricesPerDay(), prices);
    ASSERT_EQ(view.VolumesPerDay(), volumes);
    for (int d = 1; d <= 5; ++d) {
      for (int h = 1; h <= prices; ++h) ASSERT_EQ(view.Price(d, h), Price(year, w, d, h)) << d << " " << h;
      for (int h = 1; h <= volumes; ++h) ASSERT_EQ(view.Volume(d, h), Volume(year, w, d, h)) << d << " " << h;
    }
    EXPECT_EQ(view.WeekDate(), testing::DefaultDate(year, w));
  }

  testing::TempDir dir;
  DataStore store{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
};

TEST_F(WeeksEndingAt, WalksBackThroughBothPartsOf1985AndLeavesTheCursor) {
  Write(84, ' ', 52);
  Write(85, ' ', 39);
  Write(85, 'N', 13);
  Write(86, 'N', 52);
  Scan();
  testing::PutCursorOn(store, 3, 7);
  const DataStore& asked = store;
  const WeeksRead read = asked.WeeksEndingAt({4, 5}, 60);
  ASSERT_EQ(read.weeks.size(), 60u);
  EXPECT_EQ(read.empty, 0);
  EXPECT_EQ(read.ended_in, 1);  // 1984: the earliest entry read
  // Oldest first: weeks 50..52 of 1984, the 39 of the short part of 1985 and the 13 of the long
  // part, each pass in its layout, then weeks 1..5 of 1986.
  for (int i = 0; i < 3; ++i) ExpectWeek(read.weeks[static_cast<size_t>(i)], 84, ' ', 50 + i);
  for (int i = 0; i < 39; ++i) ExpectWeek(read.weeks[static_cast<size_t>(3 + i)], 85, ' ', 1 + i);
  for (int i = 0; i < 13; ++i) ExpectWeek(read.weeks[static_cast<size_t>(42 + i)], 85, 'N', 1 + i);
  for (int i = 0; i < 5; ++i) ExpectWeek(read.weeks[static_cast<size_t>(55 + i)], 86, 'N', 1 + i);
  EXPECT_EQ(asked.WeeksEndingAt({4, 5}, 30).ended_in, 2);  // the short part of 1985
  EXPECT_EQ(store.Cursor().CurYear, 3);  // the queries moved nothing
  EXPECT_EQ(store.Cursor().CurWeek, 7);
}

TEST_F(WeeksEndingAt, ReachesTheYearBeforeAndStopsAtAGap) {
  Write(82, ' ', 30);
  Write(84, ' ', 52);
  Write(85, ' ', 52);
  Scan();
  const WeeksRead across = store.WeeksEndingAt({3, 10}, 52);
  ASSERT_EQ(across.weeks.size(), 52u);
  EXPECT_EQ(across.ended_in, 2);
  ExpectWeek(across.weeks.front(), 84, ' ', 11);
  ExpectWeek(across.weeks.back(), 85, ' ', 10);

  // 1983 is missing: the older positions stay empty, and the reading ended in 1984's entry.
  const WeeksRead gap = store.WeeksEndingAt({2, 10}, 52);
  EXPECT_EQ(gap.empty, 42);
  ASSERT_EQ(gap.weeks.size(), 10u);
  EXPECT_EQ(gap.ended_in, 2);
  ExpectWeek(gap.weeks.front(), 84, ' ', 1);

  const WeeksRead first = store.WeeksEndingAt({1, 3}, 12);
  EXPECT_EQ(first.empty, 9);
  EXPECT_EQ(first.ended_in, 1);
  ExpectWeek(first.weeks.back(), 82, ' ', 3);
}

// The views own their bytes: later queries, which open other pairs and read through the same
// files, change nothing in an answer already given.
TEST_F(WeeksEndingAt, AnAnswerOutlivesLaterReads) {
  Write(86, 'N', 52);
  Write(87, 'N', 52);
  Write(88, 'N', 52);
  Scan();
  const WeeksRead kept = store.WeeksEndingAt({2, 4}, 8);
  const WeeksRead later = store.WeeksEndingAt({3, 50}, 52);
  const WeeksRead again = store.WeeksEndingAt({1, 30}, 1);
  ASSERT_EQ(kept.weeks.size(), 8u);
  for (int i = 0; i < 4; ++i) ExpectWeek(kept.weeks[static_cast<size_t>(i)], 86, 'N', 49 + i);
  for (int i = 0; i < 4; ++i) ExpectWeek(kept.weeks[static_cast<size_t>(4 + i)], 87, 'N', 1 + i);
  ExpectWeek(later.weeks.front(), 87, 'N', 51);
  ExpectWeek(again.weeks.front(), 86, 'N', 30);
}

// Two folders whose entry 1 is 1987, with other values: after a rescan the same entry and week
// read the new folder's files, never the pair still open from the old one.
TEST_F(WeeksEndingAt, ARescanBetweenTwoReadsGivesTheNewFoldersData) {
  testing::TempDir other;
  Write(87, 'N', 52);
  Write(87, 'N', 52, &other, 91);
  Scan();
  ExpectWeek(store.WeeksEndingAt({1, 20}, 1).weeks.at(0), 87, 'N', 20);
  store.Rescan(other.DataPath());
  EXPECT_EQ(store.Cursor().CurYear, 0);  // no week chosen in the new folder yet
  EXPECT_EQ(store.ReadEntry(), 0);
  const WeeksRead read = store.WeeksEndingAt({1, 20}, 1);
  ASSERT_EQ(read.weeks.size(), 1u);
  for (int h = 1; h <= 8; ++h) EXPECT_EQ(read.weeks[0].Price(3, h), Price(91, 20, 3, h)) << h;
}

TEST_F(WeeksEndingAt, AFileGoneSinceTheScanIsAStoreError) {
  Write(86, 'N', 52);
  Write(87, 'N', 52);
  Scan();
  std::filesystem::remove(dir.path() / "DJ86N.DJA");
  EXPECT_THROW(store.WeeksEndingAt({2, 10}, 52), StoreError);
  EXPECT_EQ(store.WeeksEndingAt({2, 10}, 10).weeks.size(), 10u);  // what lies in 1987 is still read
}

}  // namespace
}  // namespace velmorance
