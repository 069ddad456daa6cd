// The hourly listing: rows of both layouts, the status line, the date as stored, and weeks
// past the end of the VolumeFile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/listing.h"
#include "shell/run_state.h"
#include "screen/headless.h"
#include "support/screen_rows.h"
#include "support/store_at.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

using testing::Row;
using testing::RowText;
using testing::TempDir;
using testing::FixtureYear;

constexpr const char* kExitHint = "Hit X to eXit       Hit (user key) F1 to choose new display mode";
constexpr const char* kZeroNote = "Zero indicates hours that the NYSE was closed";

// Week w, day d, slot h: prices 1000 w + 100 d + h + 0.25, volumes 10000 d + 1000 w + h.
float Price(int w, int d, int h) { return static_cast<float>(1000 * w + 100 * d + h) + 0.25f; }
float Volume(int w, int d, int h) { return static_cast<float>(10000 * d + 1000 * w + h); }

struct Listing {
  Listing() : s(backend, ProcessEnvironment()) {}
  void Write(FixtureYear pair_files) {
    if (!pair_files.price) pair_files.price = Price;
    if (!pair_files.volume) pair_files.volume = Volume;
    testing::WriteYearFiles(dir.path(), pair_files);
  }
  void Show(int entry, int week) {
    if (s.store.Catalogue().N() == 0) s.store.Rescan(dir.DataPath());
    testing::PutCursorOn(s.store, entry, week);
    HourlyListing(s.screen.console, s.store);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(RowText(s.screen.model, r));
    return rows;
  }

  TempDir dir;
  HeadlessBackend backend;
  RunState s;
};

// Week 2's rows, formatted by hand: prices in fields ending at columns 10, 22, 34, 46 and 58
// with two decimals, volumes in the same columns ending in the decimal point.
std::string PriceRow(int h) {
  const std::string d(1, static_cast<char>('0' + h));
  return "  2,10" + d + ".25    2,20" + d + ".25    2,30" + d + ".25    2,40" + d + ".25    2,50" + d + ".25";
}
std::string VolumeRow(int h) {
  const std::string d(1, static_cast<char>('0' + h));
  return "   12,00" + d + ".     22,00" + d + ".     32,00" + d + ".     42,00" + d + ".     52,00" + d + ".";
}

struct LayoutCase {
  char layout;
  int price_rows;
  int volume_rows;
};

class ListingRows : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ListingRows, EveryValueOfTheWeekInItsRowAndColumn) {
  const LayoutCase& c = GetParam();
  Listing l;
  l.Write({.year = 85, .layout = c.layout, .weeks = 3, .date = [](int w) { return w == 2 ? "09-30-85" : "xx-xx-xx"; }});
  l.Show(1, 2);

  std::vector<std::string> expected = {"Opening, then hourly DJIA:", std::string(kDayHeader)};
  for (int h = 1; h <= c.price_rows; ++h) expected.push_back(PriceRow(h));
  expected.push_back("Hourly NYSE VOLUME (1000s):");
  expected.push_back(std::string(kDayHeader));
  for (int h = 1; h <= c.volume_rows; ++h) expected.push_back(VolumeRow(h));
  expected.push_back(kExitHint);
  expected.push_back(" Data is the week BEFORE Monday, 09-30-85");
  expected.push_back(" Right and Left arrows, one week forward or backward");
  expected.push_back(" Down and Up, four weeks; PageDown and PageUp, one year");
  const size_t used = expected.size();
  EXPECT_EQ(used, c.layout == 'N' ? 23u : 21u);
  expected.resize(25);
  EXPECT_EQ(l.Rows(), expected);
  // The cursor stays below the last help line.
  EXPECT_EQ(l.s.screen.model.cursor_row, static_cast<int>(used) + 1);
  EXPECT_EQ(l.s.screen.model.cursor_col, 1);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ListingRows,
                         ::testing::Values(LayoutCase{' ', 7, 6}, LayoutCase{'N', 8, 7}),
                         [](const auto& info) { return info.param.layout == 'N' ? "Long" : "Short"; });

TEST(HourlyListing, AClosedHourReplacesTheExitHint) {
  Listing l;
  // Wednesday's fourth slot of week 2 is closed; week 1 has no zero.
  l.Write({.year = 84, .weeks = 2, .price = [](int w, int d, int h) { return w == 2 && d == 3 && h == 4 ? 0.0f : Price(w, d, h); }});
  l.Show(1, 2);
  EXPECT_EQ(RowText(l.s.screen.model, 18), kZeroNote);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowText(l.s.screen.model, r).find("Hit X"), std::string::npos) << r;
  // The zero is printed as a number in its column (Wednesday: columns 24 to 34).
  EXPECT_EQ(Row(l.s.screen.model, 6).substr(22, 13), "        0.00 ");
  EXPECT_EQ(Row(l.s.screen.model, 6).substr(0, 22), "  2,104.25    2,204.25");

  l.Show(1, 1);
  EXPECT_EQ(RowText(l.s.screen.model, 18), kExitHint);
}

TEST(HourlyListing, OnlyPricesDecideTheStatusLine) {
  Listing l;
  l.Write({.year = 84, .weeks = 2, .volume = [](int, int d, int h) { return d == 1 && h <= 2 ? 0.0f : 5.0f; }});
  l.Show(1, 1);
  EXPECT_EQ(RowText(l.s.screen.model, 18), kExitHint);
  // Fields end in columns 10, 22, 34, 46 and 58.
  EXPECT_EQ(RowText(l.s.screen.model, 12), "        0.          5.          5.          5.          5.");
}

TEST(HourlyListing, AWeekPastTheEndOfTheVolumeFileShowsZerosAndNuls) {
  Listing l;
  l.Write({.year = 87, .layout = 'N', .weeks = 3, .volume_records = 2});
  l.Show(1, 3);
  const std::string zeros = "        0.          0.          0.          0.          0.";
  for (int r = 13; r <= 19; ++r) EXPECT_EQ(RowText(l.s.screen.model, r), zeros) << r;
  EXPECT_EQ(Row(l.s.screen.model, 21).substr(0, 41), " Data is the week BEFORE Monday, " + std::string(8, '\0'));
  EXPECT_EQ(RowText(l.s.screen.model, 3).substr(0, 10), "  3,101.25");  // the prices are there
  EXPECT_EQ(RowText(l.s.screen.model, 20), kExitHint);
}

TEST(HourlyListing, OpensEntryCurYearWhenAnotherPairIsOpen) {
  Listing l;
  l.Write({.year = 85, .layout = ' ', .weeks = 39});
  l.Write({.year = 85, .layout = 'N', .weeks = 13, .price = [](int w, int d, int h) { return Price(w, d, h) + 10000.0f; }});
  l.Show(1, 2);  // entry 1's pair open, as a plot that walked back would leave it
  l.Show(2, 2);
  EXPECT_EQ(RowText(l.s.screen.model, 3).substr(0, 10), " 12,101.25");
  EXPECT_EQ(RowText(l.s.screen.model, 23), " Down and Up, four weeks; PageDown and PageUp, one year");
}

}  // namespace
}  // namespace velmorance
