// The 52-week plot: gathering back through the catalogue, the zero filling, and the screen
// it leaves (text rows, frames, marks).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/plot_fixture.h"

namespace velmorance {
namespace {

using testing::Row;
using testing::RowText;
using testing::YearPrice;
using testing::FixtureYear;

// Hourly volumes: 100 times the week number, the same every hour.
float WeekVolume(int w, int, int) { return 100.0f * static_cast<float>(w); }

FixtureYear Year(int year, char layout, int weeks) { return testing::PlotYear(year, layout, weeks, WeekVolume); }

class Plot52 : public testing::PlotFixture {
 protected:
  Plot52() : PlotFixture(DisplayMode::Weeks52) {}

  void Plot(int entry, int week) {
    PlaceCursor(entry, week);
    Draw();
  }

  // Slot holds week w of a year of the given layout: five closes and the week's volume.
  void ExpectWeek(int slot, int year, char layout, int w) {
    const int per_day = layout == 'N' ? 8 : 7;
    const int volumes = layout == 'N' ? 35 : 30;
    ASSERT_EQ(Bar(slot)[0], 5) << "slot " << slot;
    for (int d = 1; d <= 5; ++d) {
      EXPECT_EQ(Bar(slot)[static_cast<size_t>(d)], YearPrice(year, w, d, per_day)) << "slot " << slot << " day " << d;
    }
    EXPECT_EQ(Volume(slot), static_cast<float>(volumes) * WeekVolume(w, 0, 0)) << "slot " << slot;
  }
};

TEST_F(Plot52, LastWeekOfAYearTakesAllSlotsFromThatYear) {
  Write(Year(83, ' ', 52));
  Write(Year(84, ' ', 52));
  Plot(2, 52);
  for (int slot = 1; slot <= 52; ++slot) ExpectWeek(slot, 84, ' ', slot);
  EXPECT_EQ(s.display.plot.PlotDate, testing::DefaultDate(84, 52));
  EXPECT_EQ(s.store.ReadEntry(), 2);  // no earlier entry was opened
  EXPECT_EQ(s.store.Cursor().CurYear, 2);
  EXPECT_EQ(s.store.Cursor().CurWeek, 52);
}

TEST_F(Plot52, EarlyWeekTakesTheRestFromThePreviousYear) {
  Write(Year(83, ' ', 52));
  Write(Year(84, ' ', 52));
  Plot(2, 10);
  for (int slot = 43; slot <= 52; ++slot) ExpectWeek(slot, 84, ' ', slot - 42);
  for (int slot = 1; slot <= 42; ++slot) ExpectWeek(slot, 83, ' ', slot + 10);
  EXPECT_EQ(s.display.plot.PlotDate, testing::DefaultDate(84, 10));
  EXPECT_EQ(s.store.ReadEntry(), 1);  // left where the reading ended
  EXPECT_EQ(s.store.ReadYear(), 83);
  EXPECT_EQ(s.store.Cursor().CurYear, 2);  // the cursor is put back
  EXPECT_EQ(s.store.Cursor().CurWeek, 10);
}

// Across 2000/2001 as across any other year end: 2001's first week is its newest slot, and the
// footer names the Monday after it (01-08-01).
TEST_F(Plot52, GathersAcrossTheEndOf2000) {
  for (int y = 99; y <= 102; ++y) Write(Year(y, 'N', 52));
  Plot(3, 1);
  ExpectWeek(52, 101, 'N', 1);
  for (int slot = 1; slot <= 51; ++slot) ExpectWeek(slot, 100, 'N', slot + 1);
  EXPECT_EQ(s.display.plot.PlotDate, "01-08-01");
  EXPECT_NE(RowText(s.screen.model, 21).find("01-08-01"), std::string::npos) << RowText(s.screen.model, 21);
  EXPECT_EQ(s.store.ReadEntry(), 2);
}

TEST_F(Plot52, NoEarlierYearLeavesTheOldestSlotsEmpty) {
  struct Case {
    const char* name;
    std::vector<int> years;  // ShortLayout years up to 85, LongLayout after
    int entry;
  };
  const Case cases[] = {{"first entry", {84}, 1}, {"gap of one year", {82, 84}, 2}, {"gap of two years", {83, 86}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir d;
    UseFolder(d.DataPath());
    for (int y : c.years) testing::WriteYearFiles(d.path(), Year(y, y <= 85 ? ' ' : 'N', 52));
    // Stale contents of an earlier plot must not show through.
    for (int slot = 1; slot <= 52; ++slot) {
      s.display.plot.BarTable[static_cast<size_t>(slot)][0] = 5;
      s.display.plot.VolumeTable[static_cast<size_t>(slot)] = 1;
    }
    Plot(c.entry, 10);
    const int year = c.years.back();
    for (int slot = 1; slot <= 42; ++slot) {
      EXPECT_EQ(Bar(slot)[0], 0) << slot;
      EXPECT_EQ(Volume(slot), 0) << slot;
    }
    for (int slot = 43; slot <= 52; ++slot) ExpectWeek(slot, year, year <= 85 ? ' ' : 'N', slot - 42);
    EXPECT_EQ(s.store.ReadEntry(), c.entry);
    // The left part of both panels stays blank: slots 1..42 are columns 58..435.
    for (int y : {6, 100, 202, 230, 250, 272}) {
      for (int x = 58; x <= 435; ++x) ASSERT_EQ(Pixel(x, y), 0) << "x " << x << " y " << y;
    }
    // Labels, month line and footer are still printed.
    EXPECT_EQ(RowText(s.screen.model, 1).size(), 67u);
    EXPECT_FALSE(RowText(s.screen.model, 16).empty());
    EXPECT_EQ(RowText(s.screen.model, 21), "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, " +
                                         testing::DefaultDate(year, 10));
  }
}

TEST_F(Plot52, WalksThroughBothPartsOf1985) {
  Write(Year(84, ' ', 52));
  Write(Year(85, ' ', 39));
  Write(Year(85, 'N', 13));
  Write(Year(86, 'N', 52));
  Plot(4, 5);
  // 5 weeks of 1986, all 13 of the LongLayout part, then weeks 6..39 of the ShortLayout part:
  // a shorter entry is taken whole and the walk goes on, switching PricesPerDay between passes.
  for (int slot = 48; slot <= 52; ++slot) ExpectWeek(slot, 86, 'N', slot - 47);
  for (int slot = 35; slot <= 47; ++slot) ExpectWeek(slot, 85, 'N', slot - 34);
  for (int slot = 1; slot <= 34; ++slot) ExpectWeek(slot, 85, ' ', slot + 5);
  EXPECT_EQ(s.store.ReadEntry(), 2);
}

TEST_F(Plot52, ClosesSkipZeroHoursAndAClosedFriday) {
  FixtureYear pair_files = Year(84, ' ', 52);
  // Week 50: Friday closed all day. Week 51: Thursday and Friday closed, and Monday's last
  // hour is 0. Week 52: Wednesday's last two hours are 0.
  pair_files.price = [](int w, int d, int h) {
    if (w == 50 && d == 5) return 0.0f;
    if (w == 51 && d >= 4) return 0.0f;
    if (w == 51 && d == 1 && h == 7) return 0.0f;
    if (w == 52 && d == 3 && h >= 6) return 0.0f;
    return YearPrice(84, w, d, h);
  };
  Write(pair_files);
  Plot(1, 52);
  EXPECT_EQ(Bar(50)[5], YearPrice(84, 50, 4, 7));  // Thursday's close stands for Friday
  EXPECT_EQ(Bar(50)[4], YearPrice(84, 50, 4, 7));
  EXPECT_EQ(Bar(51)[5], YearPrice(84, 51, 3, 7));  // back to Wednesday
  EXPECT_EQ(Bar(51)[4], 0.0f);                     // a closed Thursday stays 0
  EXPECT_EQ(Bar(51)[1], YearPrice(84, 51, 1, 6));  // the latest non-zero hour is the close
  EXPECT_EQ(Bar(52)[3], YearPrice(84, 52, 3, 5));
  EXPECT_EQ(Bar(52)[5], YearPrice(84, 52, 5, 7));

  // The week-50 box sits at Thursday's close, beyond the ticks (at most 0.5 wide).
  const auto [bx, by] = s.screen.graphics.WorldToPixel(50.7f, YearPrice(84, 50, 4, 7));
  EXPECT_EQ(Pixel(bx, by), 3);
}

TEST_F(Plot52, ScreenOfAFullYear) {
  Write(Year(84, ' ', 52));
  Plot(1, 52);
  // Closes 1401.18 .. 1452.68: Top 1455, Bottom 1395, range 60 in a window of 70.
  EXPECT_FLOAT_EQ(s.display.plot.scale.TopLabel, 1460);
  EXPECT_FLOAT_EQ(s.display.plot.scale.WindowBottom, 1390);
  const std::string panel = std::string(59, ' ') + "-";
  EXPECT_EQ(Row(s.screen.model, 1).substr(0, 67), "  1460-" + panel);
  EXPECT_EQ(Row(s.screen.model, 2).substr(0, 7), "  1455-");
  EXPECT_EQ(Row(s.screen.model, 15).substr(0, 67), "  1390-" + panel);
  // PlotDate 12-31-84: Lead 1, December round to December.
  EXPECT_EQ(RowText(s.screen.model, 16), "  Dec  Jan  Feb  Mar  Apr  May  Jun  Jul  Aug  Sep  Oct  Nov  Dec");
  // Largest week 52 x 30 x 100 = 156000: the volume top is 160000, 160 million shares.
  EXPECT_FLOAT_EQ(s.display.plot.VolumeTop, 160000);
  EXPECT_EQ(RowText(s.screen.model, 17), " 160");
  EXPECT_EQ(RowText(s.screen.model, 18), " Mil.");
  EXPECT_EQ(RowText(s.screen.model, 19), "shares");
  EXPECT_EQ(RowText(s.screen.model, 20), "    0");
  EXPECT_EQ(RowText(s.screen.model, 21), "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, 12-31-84");
  EXPECT_EQ(RowText(s.screen.model, 22), "Hit X to eXit.                        Hit F1 to change display mode.");
  EXPECT_EQ(RowText(s.screen.model, 23), "Left/Right = 1 week  -  Up/Down = 4 weeks  -  Page Up/Down = 1 year");
  // The wait text is gone.
  EXPECT_EQ(RowText(s.screen.model, 10).find("Please wait"), std::string::npos);

  // Frames one pixel outside both viewports, in colour 3.
  for (int y : {100, 250}) {
    EXPECT_EQ(Pixel(57, y), 3);
    EXPECT_EQ(Pixel(527, y), 3);
  }
  for (int y : {5, 203, 229, 273}) EXPECT_EQ(Pixel(300, y), 3) << y;

  // Week 52's volume bar: columns 517..524 (9 pixels a slot, 0.75 wide), from 156000 of
  // 160000 (row 230 + round(4000 x 42 / 160000) = 231) down to the bottom row 272.
  EXPECT_EQ(Pixel(517, 231), 3);
  EXPECT_EQ(Pixel(524, 272), 3);
  EXPECT_EQ(Pixel(517, 230), 0);
  EXPECT_EQ(Pixel(525, 250), 0);
  // Week 1's bar is two rows high: 3000 of 160000 is row 230 + round(41.21) = 271.
  EXPECT_EQ(Pixel(58, 271), 3);
  EXPECT_EQ(Pixel(58, 270), 0);

  // The price panel's window stays in force; week 52's marks lie where it maps them.
  EXPECT_EQ(s.screen.graphics.viewport().left, 58);
  EXPECT_EQ(s.screen.graphics.viewport().top, 6);
  const auto [cx, cy] = s.screen.graphics.WorldToPixel(52.7f, YearPrice(84, 52, 5, 7));
  EXPECT_EQ(Pixel(cx, cy), 3);                                                    // close box
  const auto [tx, ty] = s.screen.graphics.WorldToPixel(52.2f, YearPrice(84, 52, 4, 7));
  EXPECT_EQ(Pixel(tx, ty), 7);                                                    // Thursday's tick
  const auto [mx, my] = s.screen.graphics.WorldToPixel(52.7f, YearPrice(84, 52, 1, 7));
  EXPECT_EQ(Pixel(mx, my), 3);                                                    // Monday's line
  EXPECT_EQ(Pixel(525, cy), 0);                                                   // the slot's last column
}

TEST_F(Plot52, GraphicsMode2ScalesTheDesignRows) {
  ASSERT_TRUE(s.screen.graphics.SetScreenMode(ScreenMode::Graphics640x200));
  s.display.VerticalScale = 0.5714286f;
  Write(Year(84, ' ', 52));
  Plot(1, 52);
  // Price panel 3..115, volume panel 131..155: frames one row outside.
  for (int y : {2, 116, 130, 156}) EXPECT_NE(Pixel(300, y), 0) << y;
  for (int y : {1, 117, 129, 157}) EXPECT_EQ(Pixel(300, y), 0) << y;
  EXPECT_EQ(s.screen.graphics.viewport().top, 3);
  EXPECT_EQ(s.screen.graphics.viewport().bottom, 115);
  EXPECT_EQ(Pixel(57, 60), 15);
  EXPECT_EQ(Pixel(527, 140), 15);
}

TEST_F(Plot52, NoPriceAboveZeroDrawsThePlainWindowWithoutMarks) {
  FixtureYear pair_files = Year(84, ' ', 52);
  pair_files.price = [](int, int, int) { return 0.0f; };
  Write(pair_files);
  Plot(1, 52);
  for (int i = 0; i <= 14; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, " %5d-", 70 - 5 * i);
    EXPECT_EQ(Row(s.screen.model, i + 1).substr(0, 7), label) << "row " << i + 1;
  }
  for (int y = 6; y <= 202; ++y) {
    for (int x = 58; x <= 526; ++x) ASSERT_EQ(Pixel(x, y), 0) << "x " << x << " y " << y;
  }
  EXPECT_EQ(Pixel(517, 250), 3);  // the volume bars are drawn as usual
}

TEST_F(Plot52, UnreadablePlotDateLeavesTheMonthLineBlank) {
  FixtureYear pair_files = Year(84, ' ', 52);
  pair_files.date = [](int w) { return w == 52 ? std::string("12/31/84") : testing::DefaultDate(84, w); };
  Write(pair_files);
  Plot(1, 52);
  EXPECT_EQ(RowText(s.screen.model, 16), "");
  EXPECT_EQ(RowText(s.screen.model, 21), "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, 12/31/84");
}

TEST_F(Plot52, FooterAloneRewritesRows21To23) {
  Write(Year(84, ' ', 52));
  Plot(1, 52);
  for (int r = 21; r <= 23; ++r) {
    s.screen.console.MoveCursor(r, 1);
    s.screen.console.PrintText(std::string(80, ' '), LineEnding::Stay);
  }
  Footer52Weeks(s.screen.console, s.display.plot);
  EXPECT_EQ(RowText(s.screen.model, 21), "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, 12-31-84");
  EXPECT_EQ(RowText(s.screen.model, 23), "Left/Right = 1 week  -  Up/Down = 4 weeks  -  Page Up/Down = 1 year");
}

}  // namespace
}  // namespace velmorance
