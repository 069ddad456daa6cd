// The readout of a plot's slots: the line it writes on the footer's first row, the mark over
// the slot, and the screen put back by the next key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "display/readout.h"
#include "screen/headless.h"
#include "shell/shell.h"
#include "support/screen_rows.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

using testing::RowText;

// Slot 1 of a week plot and slots 1 and 2 of a day plot, in the week before Monday 10-26-87.
PlotTables Tables(float open, float close, float volume_thousands) {
  PlotTables t;
  for (int slot : {1, 2}) {
    auto& bar = t.BarTable[static_cast<size_t>(slot)];
    bar[0] = 5;
    bar[1] = open;
    bar[5] = close;
    t.VolumeTable[static_cast<size_t>(slot)] = volume_thousands;
    t.SlotWeekDate[static_cast<size_t>(slot)] = "10-26-87";
  }
  return t;
}

TEST(SlotReadout, NamesTheSlotsDateAndValuesInAtMost80Columns) {
  struct Case {
    SlotKind kind;
    int slot;
    PlotTables tables;
    std::optional<float> user;
    const char* want;
  };
  const Case cases[] = {
      {SlotKind::Week, 1, Tables(2100.0f, 1950.76f, 1555400.0f), std::nullopt,
       "Week of 10-19-87: close 1,950.76  volume 1,555 mil."},
      {SlotKind::Day, 1, Tables(2125.96f, 1738.74f, 589300.0f), std::nullopt,
       "Mon 10-19-87: open 2,125.96  close 1,738.74  volume 589 mil."},
      {SlotKind::Day, 2, Tables(1738.74f, 1841.01f, 608100.0f), 1700.5f,
       "Tue 10-20-87: open 1,738.74  close 1,841.01  volume 608 mil.  user 1,700.50"},
      // Too long with the user's value: it is left out.
      {SlotKind::Day, 1, Tables(41234.5f, 41234.5f, 12345678.0f), 141234.5f,
       "Mon 10-19-87: open 41,234.50  close 41,234.50  volume 12,346 mil."},
      {SlotKind::Week, 1, Tables(0, 0, 0), std::nullopt, "Week of 10-19-87: no trading"},
      {SlotKind::Week, 3, Tables(1, 1, 1), std::nullopt, "No data for this slot."},
  };
  for (const Case& c : cases) {
    const std::string line = SlotReadout(c.kind, c.tables, c.slot, c.user);
    EXPECT_EQ(line, c.want);
    EXPECT_LE(line.size(), 80u);
  }
  EXPECT_EQ(FirstSlotWithData(Tables(1, 1, 1), 52), 1);
  EXPECT_EQ(FirstSlotWithData(PlotTables{}, 52), 0);
}

// A run on the demo to 1987's last week (entry 7), then `keys`; the screen as the last key
// wait shows it.
ScreenModel Screen(const std::string& keys, bool ega = true) {
  HeadlessBackend backend(ParseKeyScript(" 7{Enter} " + keys),
                          ega ? std::set<ScreenMode>{ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350}
                              : std::set<ScreenMode>{ScreenMode::Text, ScreenMode::Graphics640x200});
  backend.KeepSnapshots(true);
  char cwd[4096];
  EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(chdir(VELMORANCE_DEMO_DIR), 0);
  RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_EQ(chdir(cwd), 0);
  return backend.snapshots().back();
}

// Only the slot's columns change, inverted, and the footer's first row.
TEST(SlotReadoutKeys, MarkTheSlotAndNameItOnTheFootersFirstRow) {
  const ScreenModel plot = Screen("D");
  const ScreenModel read = Screen("D...");  // the last point: '.' stops at the end
  EXPECT_EQ(RowText(read, 21), "Fri 01-01-88: no trading");
  const ScreenModel back = Screen("D,,,");
  // The demo's closes are the daily closes it was made from (data/): 1950.10 on 1987-12-30.
  const std::string wednesday = RowText(back, 21);
  EXPECT_TRUE(wednesday.starts_with("Wed 12-30-87: open ")) << wednesday;
  EXPECT_NE(wednesday.find("  close 1,950.10  volume "), std::string::npos) << wednesday;
  for (int r = 1; r <= 25; ++r) {
    if (r != 21) {
      EXPECT_EQ(testing::Row(back, r), testing::Row(plot, r)) << r;
    }
  }
  int changed = 0, outside = 0;
  for (int y = 0; y < plot.height_px; ++y) {
    for (int x = 0; x < plot.width_px; ++x) {
      if (plot.Pixel(x, y) == back.Pixel(x, y)) continue;
      if (y >= 20 * 14) continue;  // the footer's row
      ++changed;
      if (back.Pixel(x, y) != (plot.Pixel(x, y) ^ 15)) ++outside;
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0) << "pixels changed otherwise than inverted";
  // Back as far as the data goes, and no further: the 52-week plot of 1982 starts in May.
  std::string many = "{Home}";
  for (int i = 0; i < 60; ++i) many += ",";
  const std::string first = RowText(Screen("W" + many), 21);
  EXPECT_TRUE(first.starts_with("Week of 05-03-82: close 869.20  volume ")) << first;  // Friday 1982-05-07
}

// A line of the full 80 columns (a user file's value that just fits) stands on its row alone.
TEST(SlotReadoutKeys, ALineOfEightyColumnsStaysOnItsRow) {
  testing::TempDir dir;
  for (const auto& f : std::filesystem::directory_iterator(VELMORANCE_DEMO_DIR)) {
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  }
  {
    std::ofstream user(dir.path() / "BIG.DAT");
    for (int i = 0; i < 53 * 5; ++i) user << "12345678.25\n";  // 1987 has 53 weeks
  }
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  HeadlessBackend backend(ParseKeyScript(" 7{Enter} D{F2}87{Enter}dBIG.DAT{Enter},,,"));
  backend.KeepSnapshots(true);
  RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  ASSERT_EQ(chdir(cwd), 0);
  const ScreenModel& shown = backend.snapshots().back();
  const std::string line = testing::Row(shown, 21);
  EXPECT_EQ(line.size(), 80u);
  EXPECT_TRUE(line.ends_with("  user 12,345,678.00")) << line;
  EXPECT_EQ(testing::Row(shown, 22).substr(0, 14), "Hit X to eXit.");
  EXPECT_EQ(shown.cursor_row, 24);
}

TEST(SlotReadoutKeys, AnyOtherKeyPutsTheScreenBackAndDoesWhatItDoes) {
  struct Case {
    const char* readout;
    const char* plain;
    bool ega;
  } cases[] = {
      {"D...{F3}", "D", true},        {"W,,<>{F3}", "W", true},  {"W,,{F3}", "W", false},
      {"D,,,{Left}", "D{Left}", true}, {"W.G{Esc}", "W", true},   {"L,.<>", "L", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readout);
    const ScreenModel got = Screen(c.readout, c.ega), want = Screen(c.plain, c.ega);
    EXPECT_EQ(ScreenText(got), ScreenText(want));
    EXPECT_TRUE(got.pixels == want.pixels);
    EXPECT_EQ(got.cursor_row, want.cursor_row);
  }
}

}  // namespace
}  // namespace velmorance
