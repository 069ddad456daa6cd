// The UserFile's markers: which file week goes to which plotted slot (AlignUserFile), the
// circles drawn on the price panel of each plot, and the plots redrawing them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "overlay/userfile.h"
#include "shell/run_state.h"
#include "support/plot_fixture.h"
#include "screen/headless.h"
#include "support/screen_rows.h"

namespace velmorance {
namespace {

using testing::YearPrice;

constexpr int kMarkerColour = 12;

YearCatalogue Catalogue(std::vector<std::pair<int, int>> years_and_weeks) {
  YearCatalogue c;
  for (auto [year, weeks] : years_and_weeks) {
    YearEntry e;
    e.Year = static_cast<int16_t>(year);
    e.Weeks = static_cast<int16_t>(weeks);
    e.Layout = year <= 85 ? ' ' : 'N';
    c.entries.push_back(e);
  }
  return c;
}

// The centre row of the marker in each slot: the colour-12 pixels in the column of the
// slot's marker centre run from its top to its bottom.
std::map<int, int> MarkerRows(const RunState& s, int slots) {
  std::map<int, int> rows;
  const Viewport& v = s.screen.graphics.viewport();
  for (int k = 1; k <= slots; ++k) {
    const int cx = s.screen.graphics.WorldToPixel(static_cast<float>(k) + 0.3f, 0).first;
    int top = -1, bottom = -1;
    for (int y = v.top; y <= v.bottom; ++y) {
      if (s.screen.model.Pixel(cx, y) != kMarkerColour) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    if (top >= 0) rows[k] = (top + bottom) / 2;
  }
  return rows;
}

// Where the markers of the given slot values must stand.
std::map<int, int> ExpectedRows(const RunState& s, const std::map<int, float>& values) {
  std::map<int, int> rows;
  for (auto [slot, value] : values) rows[slot] = s.screen.graphics.WorldToPixel(static_cast<float>(slot) + 0.3f, value).second;
  return rows;
}

// slot -> value for `count` markers: slots first_slot, first_slot + slot_step, ...; file
// values (from 1) first_value, first_value + value_step, ..., each standing for 100 + n.
std::map<int, float> Markers(int first_slot, int slot_step, int first_value, int value_step, int count) {
  std::map<int, float> m;
  for (int i = 0; i < count; ++i) m[first_slot + i * slot_step] = static_cast<float>(100 + first_value + i * value_step);
  return m;
}

// A synthetic price panel like the plots leave it in mode 9, and a file whose value n
// (from 1) is 100 + n: one world unit is more than one pixel, so every value has its own row.
class MarkerPanel : public ::testing::Test {
 protected:
  static constexpr float kBottom = 90, kTop = 260;

  void SetUp() override { ASSERT_TRUE(s.screen.graphics.SetScreenMode(ScreenMode::Graphics640x350)); }

  void Arrange(std::vector<std::pair<int, int>> catalogue, int entry, int week, DisplayMode dspn, int16_t year,
             char kind) {
    catalogue_ = Catalogue(std::move(catalogue));
    cursor_ = {static_cast<int16_t>(entry), static_cast<int16_t>(week)};
    s.display.DspN = dspn;
    s.user.AlignmentYear = year;
    s.user.Kind = kind == 'D' ? UserFileKind::Daily : UserFileKind::Weekly;
    s.user.UserFileOpen = true;
    if (dspn == DisplayMode::Weeks52) {
      s.screen.graphics.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
      s.screen.graphics.SetWorldWindow(1, kBottom, 53, kTop);
    } else {
      s.screen.graphics.SetViewport(56, 6, 536, 202, std::nullopt, kCyan);
      s.screen.graphics.SetWorldWindow(1, kBottom, 61, kTop);
    }
  }

  void Numbers(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += std::to_string(100 + n) + "\r\n";
    File(text);
  }
  void File(const std::string& text) { s.user.file.OpenBytes(std::vector<uint8_t>(text.begin(), text.end())); }

  void Draw() {
    if (s.display.DspN == DisplayMode::Weeks52) DrawWeekMarkers(s.screen.graphics, s.user, catalogue_, cursor_, Slots());
    else DrawDayMarkers(s.screen.graphics, s.user, catalogue_, cursor_, Slots());
  }
  int Slots() const { return static_cast<int>(s.display.DspN); }

  HeadlessBackend backend;
  RunState s{backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
  // The markers read only the catalogue and the cursor: a made-up catalogue without files.
  YearCatalogue catalogue_;
  WeekCursor cursor_;
};

// The catalogue of the worked example: 88 and 89 with 52 weeks, 90 with 20; cursor on week 10 of 90.
const std::vector<std::pair<int, int>> kExample = {{88, 52}, {89, 52}, {90, 20}};

struct ExampleRow {
  const char* name;
  DisplayMode dspn;
  int16_t year;
  char kind;
  Alignment alignment;
  std::map<int, float> markers;
};
void PrintTo(const ExampleRow& r, std::ostream* os) { *os << r.name; }

class WorkedExample : public MarkerPanel, public ::testing::WithParamInterface<ExampleRow> {};

TEST_P(WorkedExample, AlignsAndMarks) {
  const ExampleRow& row = GetParam();
  Arrange(kExample, 3, 10, row.dspn, row.year, row.kind);
  Numbers(130);
  const Alignment al = AlignUserFile(catalogue_, cursor_, s.user.AlignmentYear, row.dspn == DisplayMode::Weeks52 ? 51 : 11);
  EXPECT_EQ(al.FirstSlot, row.alignment.FirstSlot);
  EXPECT_EQ(al.SkipCount, row.alignment.SkipCount);
  Draw();
  EXPECT_EQ(MarkerRows(s, Slots()), ExpectedRows(s, row.markers));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkedExample,
    ::testing::Values(
        // Values 1 to 10 skipped; 11 at slot 1, 52 at slot 42, 53 (week 1 of 1990) at 43, 62 at 52.
        ExampleRow{"weeks_89_weekly", DisplayMode::Weeks52, 89, 'W', {1, 11}, Markers(1, 1, 11, 1, 52)},
        ExampleRow{"weeks_88_weekly", DisplayMode::Weeks52, 88, 'W', {1, 63}, Markers(1, 1, 63, 1, 52)},
        // Each week's fifth value, 5, 10, ..., 50, at slots 43 to 52.
        ExampleRow{"weeks_90_daily", DisplayMode::Weeks52, 90, 'D', {43, 1}, Markers(43, 1, 5, 5, 10)},
        ExampleRow{"days_90_daily", DisplayMode::Days60, 90, 'D', {3, 1}, Markers(11, 1, 1, 1, 50)},
        // The Fridays: value 51 at day 5, 52 at day 10, ..., 62 at day 60.
        ExampleRow{"days_89_weekly", DisplayMode::Days60, 89, 'W', {1, 51}, Markers(5, 5, 51, 1, 12)}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
  const char* name;
  std::vector<std::pair<int, int>> catalogue;
  int entry, week, back_weeks;
  int16_t year;
  Alignment expected;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class Align : public MarkerPanel, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Align, GivesFirstSlotAndSkipCount) {
  const AlignCase& c = GetParam();
  Arrange(c.catalogue, c.entry, c.week, DisplayMode::Weeks52, c.year, 'W');
  const Alignment al = AlignUserFile(catalogue_, cursor_, s.user.AlignmentYear, c.back_weeks);
  EXPECT_EQ(al.FirstSlot, c.expected.FirstSlot);
  EXPECT_EQ(al.SkipCount, c.expected.SkipCount);
}

// 1985 as a ShortLayout entry of 39 weeks and a LongLayout entry of 13.
const std::vector<std::pair<int, int>> k1985 = {{84, 52}, {85, 39}, {85, 13}, {86, 52}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Align,
    ::testing::Values(
        // The file of 85 starts at week 1 of the ShortLayout part: week w of the LongLayout part is w + 39.
        AlignCase{"long_part_of_1985_weeks", k1985, 4, 40, 51, 85, {1, 2 + 39}},
        AlignCase{"long_part_of_1985_days", k1985, 4, 5, 11, 85, {1, 7 + 39}},
        AlignCase{"short_part_of_1985", k1985, 3, 13, 51, 85, {1, 1}},
        AlignCase{"both_parts_counted_before", k1985, 4, 40, 51, 84, {1, 2 + 52 + 39}},
        AlignCase{"both_parts_counted_after", k1985, 4, 40, 51, 86, {13, 1}},
        AlignCase{"first_plotted_week_is_week_1", {{88, 52}}, 1, 52, 51, 88, {1, 1}},
        // A missing year: the years on both sides of the gap count as adjacent.
        AlignCase{"gap_same_year", {{86, 52}, {88, 52}}, 2, 10, 51, 86, {1, 11}},
        AlignCase{"gap_later_year", {{86, 52}, {88, 52}}, 2, 10, 51, 88, {43, 1}},
        // The plot begins before the first entry.
        AlignCase{"before_first_entry_weeks", {{88, 52}, {89, 52}}, 1, 10, 51, 88, {43, 1}},
        AlignCase{"before_first_entry_days", {{88, 52}, {89, 52}}, 1, 5, 11, 88, {8, 1}},
        AlignCase{"before_first_entry_other_year", {{88, 52}, {89, 52}}, 1, 10, 51, 89, {53, 1}},
        // The alignment year begins after the newest plotted week.
        AlignCase{"after_newest_week_weeks", kExample, 2, 52, 51, 90, {53, 1}},
        AlignCase{"after_newest_week_days", kExample, 2, 52, 11, 90, {13, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkerPanel, MarkerCentreAndRadiiOnBothPlots) {
  struct Case {
    DisplayMode dspn;
    int cx;      // slot 2: the panel's left edge plus 1.3 slots of 9 or 8 pixels
    int rx, ry;  // 0.4 of a slot across; 187/256 of that down
  };
  for (const Case c : {Case{DisplayMode::Weeks52, 58 + 12, 4, 3}, Case{DisplayMode::Days60, 56 + 10, 3, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.dspn));
    s.screen.graphics.SetScreenMode(ScreenMode::Text);
    ASSERT_TRUE(s.screen.graphics.SetScreenMode(ScreenMode::Graphics640x350));
    Arrange({{88, 52}}, 1, c.dspn == DisplayMode::Weeks52 ? 52 : 12, c.dspn, 88, c.dspn == DisplayMode::Weeks52 ? 'W' : 'D');  // week 1 first
    File("101\r\n175\r\n");
    Draw();
    const auto [cx, cy] = s.screen.graphics.WorldToPixel(2.3f, 175);
    EXPECT_EQ(cx, c.cx);
    for (auto [x, y] : {std::pair{cx - c.rx, cy}, {cx + c.rx, cy}, {cx, cy - c.ry}, {cx, cy + c.ry}}) {
      EXPECT_EQ(s.screen.model.Pixel(x, y), kMarkerColour) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{cx - c.rx - 1, cy}, {cx + c.rx + 1, cy}, {cx, cy - c.ry - 1}, {cx, cy}}) {
      EXPECT_NE(s.screen.model.Pixel(x, y), kMarkerColour) << x << "," << y;
    }
  }
}

TEST_F(MarkerPanel, PlotBeforeTheFirstEntryLeavesTheLeadingSlotsEmpty) {
  Arrange({{88, 52}, {89, 52}}, 1, 10, DisplayMode::Weeks52, 88, 'W');
  Numbers(60);
  Draw();
  EXPECT_EQ(MarkerRows(s, 52), ExpectedRows(s, Markers(43, 1, 1, 1, 10)));

  s.screen.graphics.ClearViewport();
  s.user.file.Rewind();
  Arrange({{88, 52}, {89, 52}}, 1, 5, DisplayMode::Days60, 88, 'D');
  Draw();  // first plotted week 5 - 11 = -6: week 1 of 88 is week slot 8, day slot 36
  EXPECT_EQ(MarkerRows(s, 60), ExpectedRows(s, Markers(36, 1, 1, 1, 25)));
}

TEST_F(MarkerPanel, NoSlotOnThePlotDrawsNothingAndReadsNothing) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> catalogue;
    int entry, week;
    DisplayMode dspn;
    int16_t year;
  };
  const Case cases[] = {
      {"before the first entry, another year", {{88, 52}, {89, 52}}, 1, 10, DisplayMode::Weeks52, 89},
      {"before the first entry, another year, days", {{88, 52}, {89, 52}}, 1, 5, DisplayMode::Days60, 89},
      {"year after the newest week", kExample, 2, 52, DisplayMode::Weeks52, 90},
      {"year after the newest week, days", kExample, 2, 52, DisplayMode::Days60, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.screen.graphics.ClearViewport();
    Arrange(c.catalogue, c.entry, c.week, c.dspn, c.year, 'D');
    Numbers(200);
    Draw();
    EXPECT_TRUE(MarkerRows(s, static_cast<int>(c.dspn)).empty());
    EXPECT_EQ(s.user.file.position(), 0u);
  }
}

TEST_F(MarkerPanel, DailyFileEndingInsideAWeekMarksTheLastValueRead) {
  Arrange({{88, 52}}, 1, 52, DisplayMode::Weeks52, 88, 'D');
  Numbers(13);  // two whole weeks and three days of the third
  Draw();
  EXPECT_EQ(MarkerRows(s, 52), ExpectedRows(s, {{1, 105}, {2, 110}, {3, 113}}));
  EXPECT_TRUE(s.user.file.AtEnd());

  // On the 60-day plot every value has its day.
  s.screen.graphics.ClearViewport();
  s.user.file.Rewind();
  Arrange({{88, 52}}, 1, 12, DisplayMode::Days60, 88, 'D');
  Draw();
  EXPECT_EQ(MarkerRows(s, 60), ExpectedRows(s, Markers(1, 1, 1, 1, 13)));
}

TEST_F(MarkerPanel, FileEndingBeforeTheFirstPlottedWeekDrawsNothing) {
  for (int values : {0, 10}) {  // empty, and ending before file week 11
    SCOPED_TRACE(values);
    Arrange(kExample, 3, 10, DisplayMode::Weeks52, 89, 'W');
    Numbers(values);
    Draw();
    EXPECT_TRUE(MarkerRows(s, 52).empty());
    EXPECT_TRUE(s.user.file.AtEnd());
  }
}

TEST_F(MarkerPanel, AnEmptyFieldIsZeroAndStillTakesItsSlot) {
  Arrange({{88, 52}}, 1, 52, DisplayMode::Weeks52, 88, 'W');
  File("101,,103\r\n");
  Draw();
  EXPECT_EQ(MarkerRows(s, 52), ExpectedRows(s, {{1, 101}, {3, 103}}));
}

// The markers as the plots draw them, over real plots of fixture year files.
class PlotMarkers : public testing::PlotFixture {
 protected:
  PlotMarkers() : PlotFixture(DisplayMode::Weeks52) {}

  static float Close(int w, int d) { return YearPrice(88, w, d, 8); }  // LongLayout: hour 8 closes the day

  void SetUp() override {
    PlotFixture::SetUp();
    Write(testing::PlotYear(88, 'N', 52, [](int, int, int) { return 1000.0f; }));
    PlaceCursor(1, 52);
    // A daily file of each day's close from week 1 of 1988, five to a line.
    std::string text;
    for (int w = 1; w <= 52; ++w) {
      for (int d = 1; d <= 5; ++d) text += std::to_string(Close(w, d)) + (d < 5 ? "," : "\r\n");
    }
    s.user.file.OpenBytes(std::vector<uint8_t>(text.begin(), text.end()));
    s.user.UserFileOpen = true;
    s.user.AlignmentYear = 88;
    s.user.Kind = UserFileKind::Daily;
  }
};

TEST_F(PlotMarkers, DailyFileOnBothPlots) {
  // The 52-week plot marks each week's Friday close.
  Draw();
  std::map<int, float> fridays;
  for (int w = 1; w <= 52; ++w) fridays[w] = Close(w, 5);
  EXPECT_EQ(MarkerRows(s, 52), ExpectedRows(s, fridays));
  EXPECT_EQ(s.user.file.position(), 0u);  // back at the first byte

  // The 60-day plot marks every day: weeks 41 to 52.
  s.display.DspN = DisplayMode::Days60;
  Draw();
  std::map<int, float> days;
  for (int slot = 1; slot <= 60; ++slot) days[slot] = Close(40 + (slot - 1) / 5 + 1, (slot - 1) % 5 + 1);
  EXPECT_EQ(MarkerRows(s, 60), ExpectedRows(s, days));
  EXPECT_EQ(s.user.file.position(), 0u);
}

TEST_F(PlotMarkers, EveryRedrawMarksTheSameValuesAgain) {
  Draw();
  const std::vector<uint8_t> first = s.screen.model.pixels;
  ASSERT_FALSE(MarkerRows(s, 52).empty());
  Draw();
  EXPECT_EQ(s.screen.model.pixels, first);

  // Once closed, the next redraw has no markers.
  CloseUserFile(s.user);
  Draw();
  EXPECT_TRUE(MarkerRows(s, 52).empty());
}

}  // namespace
}  // namespace velmorance
