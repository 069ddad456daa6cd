// The WeekCursor: the six moves, their carry across catalogue entries (with the extra crossing
// through a short part of 1985), the end-of-data messages, and OpenCurrentYear.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "shell/run_state.h"
#include "shell/shell.h"
#include "screen/headless.h"
#include "support/screen_rows.h"
#include "support/store_at.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;
using testing::RowText;
using testing::TempDir;

struct Pair {
  int year;
  char layout;
  int weeks;
};
using Set = std::vector<Pair>;

// 1983 and 1984 of 52 weeks, the two parts of 1985 (39 and 13 weeks), 1986 of 52 weeks.
const Set kAround1985 = {{83, ' ', 52}, {84, ' ', 52}, {85, ' ', 39}, {85, 'N', 13}, {86, 'N', 52}};
const Set kEndsShort = {{86, 'N', 52}, {87, 'N', 52}, {88, 'N', 20}};
const Set kFrom1982 = {{82, ' ', 25}, {83, ' ', 52}};
const Set kFromLong1985 = {{85, 'N', 13}, {86, 'N', 52}};
const Set kUpToLong1985 = {{84, ' ', 52}, {85, ' ', 39}, {85, 'N', 13}};
// 1999 to 2002 (year numbers 99 to 102), 52 weeks each.
const Set kAround2000 = {{99, 'N', 52}, {100, 'N', 52}, {101, 'N', 52}, {102, 'N', 52}};

// A run on a written data set, in the hourly listing.
struct Data {
  explicit Data(const Set& set) : s(backend, ProcessEnvironment()) {
    for (const Pair& p : set) testing::WriteYearFiles(dir.path(), {.year = p.year, .layout = p.layout, .weeks = p.weeks});
    s.display.DspN = DisplayMode::List;
    s.store.Rescan(dir.DataPath());
    backend.KeepSnapshots(true);
  }
  // The listing of (entry, week) on the screen, as after an earlier key.
  void Show(int entry, int week) {
    testing::PutCursorOn(s.store, entry, week);
    ShowDisplay(s);
  }
  // Entry e's pair opened into `pair`, the test's own, as a read of the store opens it.
  void Open(int16_t e) { OpenCurrentYear(pair, s.store.Catalogue(), {e, 1}, s.store.DataPath(), s.store.Host()); }
  std::vector<std::string> Rows(const ScreenModel& m) const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(RowText(m, r));
    return rows;
  }

  TempDir dir;
  HeadlessBackend backend;
  RunState s;
  OpenPair pair;
};

struct MoveCase {
  const char* name;
  const Set* set;
  int entry, week;
  int16_t delta;
  int open_entry;  // the entry a plot left open before the key; 0: the listing of the start
  int to_entry, to_week;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, LandWhereTheCarryRulesSay) {
  const MoveCase& c = GetParam();
  Data d(*c.set);
  d.Show(c.entry, c.week);
  // A plot's reading walked back to an earlier entry, and the shell handed that entry to the store.
  if (c.open_entry != 0) d.s.store.ReadingEndedIn(static_cast<int16_t>(c.open_entry));
  // A message would ask for a key, and none is queued: the input would end.
  EXPECT_FALSE(Follow(d.s, MoveBy(d.s, c.delta)).ends());
  EXPECT_EQ(d.s.store.Cursor().CurYear, c.to_entry);
  EXPECT_EQ(d.s.store.Cursor().CurWeek, c.to_week);
  EXPECT_EQ(d.backend.keys_taken(), 0);
  // The listing was redrawn for the new position.
  EXPECT_EQ(RowText(d.s.screen.model, 1), "Opening, then hourly DJIA:");
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, Moves,
    ::testing::Values(
        MoveCase{"WithinAnEntry", &kAround1985, 2, 10, +4, 0, 2, 14},
        MoveCase{"FourBackWithinAnEntry", &kAround1985, 2, 10, -4, 0, 2, 6},
        MoveCase{"RightAtTheLastWeek", &kAround1985, 2, 52, +1, 0, 3, 1},
        MoveCase{"LeftAtWeekOne", &kAround1985, 4, 1, -1, 0, 3, 39},
        MoveCase{"DownAcrossTheEnd", &kAround1985, 3, 37, +4, 0, 4, 2},
        MoveCase{"PageUpFrom1986PassesThroughTheLongPartOf1985", &kAround1985, 5, 10, -52, 0, 3, 10},
        MoveCase{"PageUpFrom1986LateWeekStopsInTheLongPart", &kAround1985, 5, 40, -52, 0, 4, 1},
        MoveCase{"PageDownFrom1984", &kAround1985, 2, 30, +52, 0, 3, 30},
        MoveCase{"PageDownFromTheShortPartPassesThroughTheLongPart", &kAround1985, 3, 30, +52, 0, 5, 30},
        MoveCase{"PageDownFromTheShortPartEarlyWeek", &kAround1985, 3, 10, +52, 0, 5, 10},
        MoveCase{"PageUpFromTheLongPartFromTheListing", &kAround1985, 4, 5, -52, 0, 2, 44},
        // After a plot whose reading ended in 1984 the open year is 84: no extra crossing.
        MoveCase{"PageUpFromTheLongPartAfterAPlotReached1984", &kAround1985, 4, 5, -52, 2, 3, 1},
        // Going forward the extra crossing needs 84 or 85 open; a plot that reached 1983 stops it.
        MoveCase{"PageDownFromTheShortPartAfterAPlotReached1983", &kAround1985, 3, 30, +52, 1, 4, 13},
        MoveCase{"PageDownFromTheShortPartAfterAPlotReached1984", &kAround1985, 3, 30, +52, 2, 5, 30},
        MoveCase{"PageDownToTheNextYear", &kEndsShort, 1, 50, +52, 0, 2, 50},
        MoveCase{"PageDownIntoAShortLastEntryIsClamped", &kEndsShort, 2, 30, +52, 0, 3, 20},
        // No entry before the long part: the extra crossing is not taken.
        MoveCase{"PageUpIntoTheFirstEntryIsClamped", &kFromLong1985, 2, 10, -52, 0, 1, 1},
        MoveCase{"PageDownIntoTheLastEntryIsClamped", &kUpToLong1985, 2, 30, +52, 0, 3, 13},
        // Across 2000/2001 as across any other year end.
        MoveCase{"PageUpFrom2001sLastWeekReaches2000sLast", &kAround2000, 3, 52, -52, 0, 2, 52},
        MoveCase{"RightFrom2000sLastWeekReaches2001sFirst", &kAround2000, 2, 52, +1, 0, 3, 1},
        MoveCase{"LeftFrom2001sFirstWeekReaches2000sLast", &kAround2000, 3, 1, -1, 0, 2, 52},
        MoveCase{"PageDownFrom2000Reaches2001", &kAround2000, 2, 30, +52, 0, 3, 30},
        MoveCase{"UpFrom2001sSecondWeekReaches2000", &kAround2000, 3, 2, -4, 0, 2, 50}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  const Set* set;
  int entry, week;
  int16_t delta;
  int to_week;
  bool at_start;
  bool first_is_1982;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndsOfData : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndsOfData, StopAtTheEndWeekWithAMessageAndAKeyWait) {
  const EndCase& c = GetParam();
  Data d(*c.set);
  d.Show(c.entry, c.week);
  d.backend.Press("a");
  EXPECT_FALSE(Follow(d.s, MoveBy(d.s, c.delta)).ends());
  EXPECT_EQ(d.s.store.Cursor().CurYear, c.entry);
  EXPECT_EQ(d.s.store.Cursor().CurWeek, c.to_week);
  EXPECT_EQ(d.backend.keys_taken(), 1);

  // The message lies over the listing, its last line just above the cursor.
  const ScreenModel& at_wait = d.backend.snapshots().back();
  const std::vector<std::string> rows = d.Rows(at_wait);
  const int last = at_wait.cursor_row - 2;  // index of the row above the cursor
  ASSERT_GE(last, 9);
  EXPECT_EQ(rows[last], "Hit any key to continue.");
  if (c.at_start && c.first_is_1982) {
    const std::vector<std::string> expected = {"", "No data for year prior to present display is in the active drive.", "",
                                               "No data prior to May, 1982 is presently available.",
                                               "Hit any key to continue."};
    EXPECT_EQ(std::vector<std::string>(rows.begin() + last - 4, rows.begin() + last + 1), expected);
  } else {
    EXPECT_EQ(rows[last - 9], "");
    EXPECT_EQ(rows[last - 8], c.at_start ? "No data for year prior to present display is in the active drive."
                                         : "No data following the next display is in the active drive.");
    EXPECT_EQ(rows[last - 7], "");
    for (int k = last - 6; k <= last - 4; ++k) EXPECT_NE(rows[k], "") << "contact line " << k;  // our contact block
    EXPECT_EQ(rows[last - 3], "");
    EXPECT_EQ(rows[last - 2], c.at_start ? "For hourly DJIA data back to May 1982." : "For hourly DJIA data up to the present time.");
    EXPECT_EQ(rows[last - 1], "");
  }
  // After the key the listing of the end week is drawn again.
  EXPECT_EQ(RowText(d.s.screen.model, 1), "Opening, then hourly DJIA:");
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, EndsOfData,
    ::testing::Values(EndCase{"LeftAtWeekOneOf1982", &kFrom1982, 1, 1, -1, 1, true, true},
                      EndCase{"UpAtWeekThreeOf1982", &kFrom1982, 1, 3, -4, 1, true, true},
                      EndCase{"PageUpInAFirstEntryAfter1982", &kEndsShort, 1, 30, -52, 1, true, false},
                      EndCase{"PageDownInTheLastEntry", &kEndsShort, 3, 10, +52, 20, false, false},
                      EndCase{"RightAtTheLastWeek", &kEndsShort, 3, 20, +1, 20, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenCurrentYear, TakesTheEntrysLayoutAndNames) {
  Data d({{85, ' ', 39}, {100, 'N', 10}});
  OpenPair& o = d.pair;
  d.Open(2);
  EXPECT_EQ(o.OpenYear, 2);
  EXPECT_EQ(o.price.name(), d.s.store.DataPath() + "DJ00N.DJA");
  EXPECT_EQ(o.volume.name(), d.s.store.DataPath() + "VOL00N.DJA");
  // Records are read with the long layout's lengths: week 2 is price record 3 at byte 320.
  EXPECT_EQ(RecordValue(o.price.Read(3), 9), testing::DefaultPrice(2, 2, 1));
  EXPECT_EQ(RecordWeekDate(o.volume.Read(10)), testing::DefaultDate(100, 10));

  d.Open(1);
  EXPECT_EQ(o.OpenYear, 1);
  EXPECT_EQ(o.price.name(), d.s.store.DataPath() + "DJ85.DJA");
  EXPECT_EQ(RecordValue(o.price.Read(3), 8), testing::DefaultPrice(2, 2, 1));
}

TEST(OpenCurrentYear, HoldsThePairInForceAndTheOneBeforeOnly) {
  Data d(kAround1985);
  auto open_files = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
  const auto none_open = open_files();
  for (int16_t e = 1; e <= 5; ++e) {
    d.Open(e);
    EXPECT_EQ(open_files(), none_open + (e == 1 ? 2 : 4)) << "entry " << e;
  }
}

// The pair before is taken up again without an open only while its names lead to the same
// unchanged files: a file replaced, rewritten or removed meanwhile is opened afresh, as it
// would be with no pair kept.
TEST(OpenCurrentYear, TheKeptPairNeverHidesAChangedFile) {
  const float changed = 4321.0f;
  const auto changed_price = [&](int, int, int) { return changed; };
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> change;
    std::optional<float> first_price;  // nullopt: the open fails
  };
  const std::vector<Case> cases = {
      {"unchanged", [](const fs::path&) {}, testing::DefaultPrice(1, 1, 1)},
      {"replaced by a rename",
       [&](const fs::path& dir) {
         TempDir other;
         const auto written = testing::WriteYearFiles(other.path(), {.year = 86, .layout = 'N', .price = changed_price});
         fs::rename(written.price, dir / "DJ86N.DJA");
       },
       changed},
      {"rewritten in place",
       [&](const fs::path& dir) {
         testing::WriteYearFiles(dir, {.year = 86, .layout = 'N', .weeks = 40, .price = changed_price});
       },
       changed},
      {"removed", [](const fs::path& dir) { fs::remove(dir / "VOL86N.DJA"); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data d(kEndsShort);
    OpenPair& o = d.pair;
    auto open_entry = [&](int16_t e) { d.Open(e); };
    open_entry(1);
    open_entry(2);
    c.change(d.dir.path());
    if (!c.first_price) {
      EXPECT_THROW(open_entry(1), StoreError);
      EXPECT_EQ(o.OpenYear, 0);
      EXPECT_FALSE(o.price.IsOpen());
      EXPECT_FALSE(o.volume.IsOpen());
      continue;
    }
    open_entry(1);
    EXPECT_EQ(o.OpenYear, 1);
    EXPECT_EQ(RecordValue(o.price.Read(2), 1), *c.first_price);
  }
}

TEST(OpenCurrentYear, AFileGoneSinceTheScanIsFatalInOneLine) {
  Data d(kEndsShort);
  fs::remove(d.dir.path() / "VOL87N.DJA");
  d.Open(1);
  try {
    d.Open(2);
    FAIL() << "opened";
  } catch (const StoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(d.s.store.DataPath() + "VOL87N.DJA"), std::string::npos) << what;
    EXPECT_NE(what.find(std::strerror(ENOENT)), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos);
  }
  EXPECT_EQ(d.pair.OpenYear, 0);  // the old pair was closed, the new one did not open
  EXPECT_FALSE(d.pair.price.IsOpen());
}

// A year of the most weeks a WeekCount can hold, followed by another year: a move past its last
// week lands in the next year, whatever the size of the step.
TEST(MoveWeeks, TheLongestYearCarriesIntoTheNext) {
  YearCatalogue catalogue;
  catalogue.entries = {YearEntry{89, 32767, 'N', "", ""}, YearEntry{90, 52, 'N', "", ""}};
  const struct {
    int delta, to_entry, to_week;
  } cases[] = {{+1, 2, 1}, {+4, 2, 4}, {+52, 2, 52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    WeekCursor cursor{1, 32767};
    EXPECT_EQ(MoveWeeks(cursor, catalogue, 89, c.delta), MoveOutcome::Moved);
    EXPECT_EQ(cursor.CurYear, c.to_entry);
    EXPECT_EQ(cursor.CurWeek, c.to_week);
  }
  WeekCursor back{2, 1};
  EXPECT_EQ(MoveWeeks(back, catalogue, 90, -1), MoveOutcome::Moved);
  EXPECT_EQ(back.CurYear, 1);
  EXPECT_EQ(back.CurWeek, 32767);
}

}  // namespace
}  // namespace velmorance
