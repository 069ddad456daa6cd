// The 60-day plot: gathering the days back through the catalogue, the last-hour filling,
// and the screen it leaves (text rows, frames, marks).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "display/monthline.h"
#include "support/plot_fixture.h"

namespace velmorance {
namespace {

using testing::Row;
using testing::RowText;
using testing::YearPrice;
using testing::FixtureYear;

// Hourly volumes that tell their week and day: 100 w + d.
float DayVolume(int w, int d, int) { return 100.0f * static_cast<float>(w) + static_cast<float>(d); }

FixtureYear Year(int year, char layout, int weeks) { return testing::PlotYear(year, layout, weeks, DayVolume); }

class Plot60 : public testing::PlotFixture {
 protected:
  Plot60() : PlotFixture(DisplayMode::Days60) {}

  void Plot(int entry, int week) {
    PlaceCursor(entry, week);
    Draw();
  }

  // Slots first..first+4 hold Monday to Friday of week w: opening and hourly values, and
  // each day's volume.
  void ExpectWeek(int first, int year, char layout, int w) {
    const int per_day = layout == 'N' ? 8 : 7;
    const int volumes = layout == 'N' ? 7 : 6;
    for (int d = 1; d <= 5; ++d) {
      const int slot = first + d - 1;
      ASSERT_EQ(Bar(slot)[0], per_day) << "slot " << slot;
      for (int h = 1; h <= per_day; ++h) {
        EXPECT_EQ(Bar(slot)[static_cast<size_t>(h)], YearPrice(year, w, d, h)) << "slot " << slot << " hour " << h;
      }
      EXPECT_EQ(Volume(slot), static_cast<float>(volumes) * DayVolume(w, d, 0)) << "slot " << slot;
    }
  }
};

TEST_F(Plot60, TwelveWeeksFromTheCurrentYear) {
  Write(Year(83, ' ', 52));
  Write(Year(84, ' ', 52));
  Plot(2, 30);
  for (int k = 0; k < 12; ++k) ExpectWeek(1 + 5 * k, 84, ' ', 19 + k);
  EXPECT_EQ(s.display.plot.PlotDate, testing::DefaultDate(84, 30));
  EXPECT_EQ(s.store.ReadEntry(), 2);
}

TEST_F(Plot60, EarlyWeekTakesTheRestFromThePreviousYear) {
  Write(Year(83, ' ', 52));
  Write(Year(84, ' ', 52));
  Plot(2, 5);
  for (int k = 0; k < 5; ++k) ExpectWeek(36 + 5 * k, 84, ' ', 1 + k);
  for (int k = 0; k < 7; ++k) ExpectWeek(1 + 5 * k, 83, ' ', 46 + k);
  EXPECT_EQ(s.display.plot.PlotDate, testing::DefaultDate(84, 5));
  EXPECT_EQ(s.store.ReadEntry(), 1);
  EXPECT_EQ(s.store.Cursor().CurYear, 2);
  EXPECT_EQ(s.store.Cursor().CurWeek, 5);
}

// At 2001's second week the plot gathers ten weeks of 2000 and two of 2001 and names the
// Monday after the week: 01-15-01, with January's month line.
TEST_F(Plot60, GathersAcrossTheEndOf2000) {
  for (int y = 99; y <= 102; ++y) Write(Year(y, 'N', 52));
  Plot(3, 2);
  for (int k = 0; k < 10; ++k) ExpectWeek(1 + 5 * k, 100, 'N', 43 + k);
  ExpectWeek(51, 101, 'N', 1);
  ExpectWeek(56, 101, 'N', 2);
  EXPECT_EQ(s.display.plot.PlotDate, "01-15-01");
  EXPECT_EQ(RowText(s.screen.model, 21), "60-Day Plot of DJIA.  Last point is the Friday BEFORE Monday, 01-15-01");
  std::string months = MonthLine60("01-15-01", kMonthNames);
  months.erase(months.find_last_not_of(' ') + 1);
  EXPECT_EQ(RowText(s.screen.model, 16), months);
  EXPECT_TRUE(months.ends_with("|         Jan")) << months;
  EXPECT_EQ(s.store.ReadEntry(), 2);
}

TEST_F(Plot60, FirstEntryLeavesTheOldestDaysEmpty) {
  Write(Year(84, ' ', 52));
  for (int slot = 1; slot <= 60; ++slot) {  // stale contents of an earlier plot
    s.display.plot.BarTable[static_cast<size_t>(slot)][0] = 7;
    s.display.plot.VolumeTable[static_cast<size_t>(slot)] = 5;
  }
  Plot(1, 5);
  for (int slot = 1; slot <= 35; ++slot) {
    EXPECT_EQ(Bar(slot)[0], 0) << slot;
    EXPECT_EQ(Volume(slot), 0) << slot;
  }
  for (int k = 0; k < 5; ++k) ExpectWeek(36 + 5 * k, 84, ' ', 1 + k);
  // Both panels are blank over slots 1..35: columns 56..335 (8 pixels a slot).
  for (int y = 6; y <= 272; ++y) {
    if (y > 202 && y < 230) continue;
    for (int x = 56; x <= 335; ++x) ASSERT_EQ(Pixel(x, y), 0) << "x " << x << " y " << y;
  }
  EXPECT_NE(Pixel(336, 272), 0);  // slot 36's volume bar
}

TEST_F(Plot60, DaysFromBothPartsOf1985KeepTheirCounts) {
  // Hours three points apart, so that each value has its own pixel row.
  auto spread = [](int year) {
    return [year](int w, int, int h) {
      return 1000.0f + 100.0f * static_cast<float>(year - 80) + static_cast<float>(w) + 3.0f * static_cast<float>(h);
    };
  };
  FixtureYear short_part = Year(85, ' ', 39), long_part = Year(85, 'N', 13);
  short_part.price = spread(85);
  long_part.price = spread(85);
  Write(Year(84, ' ', 52));
  Write(short_part);
  Write(long_part);
  Plot(3, 3);
  for (int slot = 46; slot <= 60; ++slot) EXPECT_EQ(Bar(slot)[0], 8) << slot;
  for (int slot = 1; slot <= 45; ++slot) EXPECT_EQ(Bar(slot)[0], 7) << slot;
  EXPECT_EQ(Bar(46)[8], 1000.0f + 500 + 1 + 24);  // LongLayout week 1, last hour
  EXPECT_EQ(Bar(1)[7], 1000.0f + 500 + 31 + 21);  // ShortLayout week 31, last hour
  EXPECT_EQ(Volume(46), 7 * DayVolume(1, 1, 0));
  EXPECT_EQ(Volume(1), 6 * DayVolume(31, 1, 0));
  EXPECT_EQ(s.store.ReadEntry(), 2);

  // Count 8: value 7 gets the sixth tick, 0.96 wide, reaching the slot's last column;
  // count 7: value 7 is the last value, marked by the 0.7-wide box only.
  const auto [x8, y8] = s.screen.graphics.WorldToPixel(50.0f + 0.875f, Bar(50)[7]);
  EXPECT_EQ(Pixel(x8, y8), 7);
  const auto [x7, y7] = s.screen.graphics.WorldToPixel(10.0f + 0.875f, Bar(10)[7]);
  EXPECT_EQ(Pixel(x7, y7), 0);
  const auto [b7x, b7y] = s.screen.graphics.WorldToPixel(10.0f + 0.6f, Bar(10)[7]);
  EXPECT_EQ(Pixel(b7x, b7y), 3);
  // Value 6 of a count-7 day has the widest tick there, 0.84.
  const auto [t6x, t6y] = s.screen.graphics.WorldToPixel(10.0f + 0.8f, Bar(10)[6]);
  EXPECT_EQ(Pixel(t6x, t6y), 7);
}

TEST_F(Plot60, LastValueComesFromTheDayItself) {
  FixtureYear pair_files = Year(84, ' ', 52);
  // Week 52: Monday's last hour is 0; Friday is a holiday, with no volume.
  pair_files.price = [](int w, int d, int h) {
    if (w == 52 && d == 1 && h == 7) return 0.0f;
    if (w == 52 && d == 5) return 0.0f;
    return YearPrice(84, w, d, h);
  };
  pair_files.volume = [](int w, int d, int h) { return w == 52 && d == 5 ? 0.0f : DayVolume(w, d, h); };
  Write(pair_files);
  Plot(1, 52);
  EXPECT_EQ(Bar(56)[7], YearPrice(84, 52, 1, 6));
  EXPECT_EQ(Bar(60)[0], 7);
  for (int h = 1; h <= 7; ++h) EXPECT_EQ(Bar(60)[static_cast<size_t>(h)], 0.0f) << h;  // nothing from Thursday
  EXPECT_EQ(Volume(60), 0.0f);
  // Monday's box sits at its latest non-zero hour (the ticks cover its middle row).
  const auto [mx, my] = s.screen.graphics.WorldToPixel(56.6f, YearPrice(84, 52, 1, 6));
  EXPECT_EQ(Pixel(mx, my - 1), 3);
  EXPECT_EQ(Pixel(mx, my + 1), 3);
  // The holiday is a gap in both panels: slot 60 is columns 528..535.
  for (int y = 6; y <= 272; ++y) {
    if (y > 202 && y < 230) continue;
    for (int x = 528; x <= 535; ++x) ASSERT_EQ(Pixel(x, y), 0) << "x " << x << " y " << y;
  }
  EXPECT_EQ(Pixel(520, 272), 3);  // Thursday's bar
}

std::string Piece(const char* name) { return std::string(8, ' ') + name + std::string(8, ' ') + "|"; }

TEST_F(Plot60, ScreenOfTheLastTwelveWeeks) {
  Write(Year(84, ' ', 52));
  Plot(1, 52);
  // Values 1441.13 .. 1452.68: Top 1455, Bottom 1435, range 20 in a window of 70.
  const std::string panel = std::string(60, ' ') + "-";
  EXPECT_EQ(Row(s.screen.model, 1).substr(0, 68), "  1480-" + panel);
  EXPECT_EQ(Row(s.screen.model, 15).substr(0, 68), "  1410-" + panel);
  // PlotDate 12-31-84: Day 31 takes 19 characters off the left of September to December.
  EXPECT_EQ(RowText(s.screen.model, 16), (Piece(" Sep ") + Piece(" Oct ") + Piece(" Nov ") + Piece(" Dec ")).substr(19));
  // Largest day: Friday of week 52, 6 x 5205 = 31230; the top is 40000.
  EXPECT_EQ(RowText(s.screen.model, 17), " 40");
  EXPECT_EQ(RowText(s.screen.model, 20), "    0");
  EXPECT_EQ(RowText(s.screen.model, 21), "60-Day Plot of DJIA.  Last point is the Friday BEFORE Monday, 12-31-84");
  EXPECT_EQ(RowText(s.screen.model, 22), "Hit X to eXit.                        Hit F1 to change display mode.");
  EXPECT_EQ(RowText(s.screen.model, 23), "Left/Right = 1 week  -  Up/Down = 4 weeks  -  Page Up/Down = 1 year");

  // Frames on columns 55 and 537, rows 5, 203, 229 and 273.
  for (int y : {100, 250}) {
    EXPECT_EQ(Pixel(55, y), 3);
    EXPECT_EQ(Pixel(537, y), 3);
    EXPECT_EQ(Pixel(54, y), 0);
  }
  for (int y : {5, 203, 229, 273}) EXPECT_EQ(Pixel(300, y), 3) << y;
  // Slot 60's bar: columns 528..534, from row 230 + round(8770 x 42 / 40000) = 239 down.
  EXPECT_EQ(Pixel(528, 239), 3);
  EXPECT_EQ(Pixel(534, 272), 3);
  EXPECT_EQ(Pixel(528, 238), 0);
  EXPECT_EQ(Pixel(535, 272), 0);
  // The price panel's viewport and window stay in force.
  EXPECT_EQ(s.screen.graphics.viewport().left, 56);
  EXPECT_EQ(s.screen.graphics.viewport().right, 536);
  EXPECT_FLOAT_EQ(s.screen.graphics.window().x_max, 61);
}

TEST_F(Plot60, GraphicsMode2ScalesTheDesignRows) {
  ASSERT_TRUE(s.screen.graphics.SetScreenMode(ScreenMode::Graphics640x200));
  s.display.VerticalScale = 0.5714286f;
  Write(Year(84, ' ', 52));
  Plot(1, 52);
  for (int y : {2, 116, 130, 156}) EXPECT_NE(Pixel(300, y), 0) << y;
  for (int y : {1, 117, 129, 157}) EXPECT_EQ(Pixel(300, y), 0) << y;
  EXPECT_EQ(Pixel(55, 60), 15);
  EXPECT_EQ(Pixel(537, 140), 15);
}

TEST_F(Plot60, FooterAloneRewritesRows21To23) {
  Write(Year(84, ' ', 52));
  Plot(1, 52);
  for (int r = 21; r <= 23; ++r) {
    s.screen.console.MoveCursor(r, 1);
    s.screen.console.PrintText(std::string(80, ' '), LineEnding::Stay);
  }
  Footer60Days(s.screen.console, s.display.plot);
  EXPECT_EQ(RowText(s.screen.model, 21), "60-Day Plot of DJIA.  Last point is the Friday BEFORE Monday, 12-31-84");
  EXPECT_EQ(RowText(s.screen.model, 22), "Hit X to eXit.                        Hit F1 to change display mode.");
}

}  // namespace
}  // namespace velmorance
