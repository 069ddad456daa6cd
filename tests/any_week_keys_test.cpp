// Home, End and G on the demo data, whose WeekDates follow the calendar: each lands on the same
// screen as the six moves would, and a question left or answered outside the data leaves the
// screen as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "screen/headless.h"
#include "shell/shell.h"
#include "support/screen_rows.h"
#include "support/screen_values.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;
using testing::RowText;

// A run in `dir` to the last week of the last year (entry 9 of the demo), then `keys`; the
// screen when the keys are used up.
struct DemoRun {
  explicit DemoRun(const std::string& keys, const std::string& dir = VELMORANCE_DEMO_DIR, const std::string& entry = "9") {
    for (const KeyText& k : ParseKeyScript(" " + entry + "{Enter} " + keys)) backend.Press(k);
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(chdir(dir.c_str()), 0);
    RunProgram(s);
    EXPECT_EQ(chdir(cwd), 0);
  }
  const ScreenModel& screen() const { return s.screen.model; }
  HeadlessBackend backend{{}, {ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350}};
  RunState s{backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
};

// The same text, pixels, mode and cursor: what the replay's capture holds.
void ExpectSameScreen(const ScreenModel& got, const ScreenModel& want) {
  EXPECT_EQ(ScreenText(got), ScreenText(want));
  EXPECT_EQ(got.mode, want.mode);
  EXPECT_TRUE(got.pixels == want.pixels) << "the pixels differ";
  EXPECT_EQ(got.cursor_row, want.cursor_row);
  EXPECT_EQ(got.cursor_col, want.cursor_col);
}

constexpr const char* kTo19October1987 =
    "{PgUp}{PgUp}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}";

TEST(GoToWeekKey, EachFormOfADayShowsTheWeekTheMovesReach) {
  for (const char* display : {"W", "D", "L"}) {
    const DemoRun moved(std::string(display) + kTo19October1987);
    for (const char* day : {"1987-10-19", "10-19-87", "10-19-1987", "1987-10-24", " 10-23-87 "}) {
      SCOPED_TRACE(std::string(display) + " " + day);
      const DemoRun asked(std::string(display) + "G" + day + "{Enter}");
      ExpectSameScreen(asked.screen(), moved.screen());
    }
  }
  EXPECT_EQ(RowText(DemoRun("WGg{Bksp}1987-10-19{Enter}").screen(), 21),
            "52-Week Plot of DJIA.  Last point is the week BEFORE Monday, 10-26-87");
}

TEST(GoToWeekKey, AYearItsFirstWeekAndHomeAndEndTheEndsOfTheData) {
  struct Case {
    const char* keys;
    const char* footer_date;
  } cases[] = {
      {"WG1985{Enter}", "01-07-85"},
      {"W{Home}", "05-10-82"},
      {"W{Home}{End}", "01-01-90"},
      {"Dg1982{Enter}{End}{Home}", "05-10-82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string row = RowText(DemoRun(c.keys).screen(), 21);
    EXPECT_EQ(row.substr(row.size() - 8), c.footer_date);
  }
}

// Enter alone, Esc, a day outside the data (after its notice and a key) and End on the last
// week change nothing: the screen is the one before, the cursor where it stood.
TEST(GoToWeekKey, NothingAskedOrADayOutsideTheDataLeavesAllAsItWas) {
  for (const char* display : {"W", "D", "L"}) {
    const DemoRun before(display);
    for (const char* keys : {"G{Enter}", "G   {Enter}", "G1987{Esc}", "G1975-01-01{Enter}x", "G2040{Enter}{F3}",
                             "Gsoon{Enter} {Esc}", "{End}"}) {
      SCOPED_TRACE(std::string(display) + keys);
      const DemoRun after(display + std::string(keys));
      ExpectSameScreen(after.screen(), before.screen());
      EXPECT_EQ(after.s.store.Cursor().CurYear, before.s.store.Cursor().CurYear);
      EXPECT_EQ(after.s.store.Cursor().CurWeek, before.s.store.Cursor().CurWeek);
    }
  }
}

TEST(GoToWeekKey, TheNoticesSayWhatWasFound) {
  const ScreenModel outside = DemoRun("WG1975-01-01{Enter}").screen();
  EXPECT_EQ(RowText(outside, 21), "Go to the week of (YYYY-MM-DD, MM-DD-YY, MM-DD-YYYY or a year): 1975-01-01");
  EXPECT_EQ(RowText(outside, 22), "No data for 1975-01-01: the data runs from 05-03-82 to 12-29-89.");
  EXPECT_EQ(RowText(outside, 23), "Hit any key to continue.");
  const ScreenModel no_day = DemoRun("LG02-30-88{Enter}").screen();
  EXPECT_EQ(RowText(no_day, 22), "Not a day or a year: 02-30-88.");
}

// The demo without 1984: a day in the gap is said on the question's rows, then the first week
// after the gap is shown.
TEST(GoToWeekKey, ADayInAGapIsSaidThenTheWeekAfterTheGapShown) {
  testing::TempDir dir;
  for (const auto& f : fs::directory_iterator(VELMORANCE_DEMO_DIR)) {
    const std::string name = f.path().filename().string();
    if (name != "DJ84.DJA" && name != "VOL84.DJA") fs::copy_file(f.path(), dir.path() / name);
  }
  // Entry 8 of the eight years left is 1989.
  const ScreenModel notice = DemoRun("WG1984-06-01{Enter}", dir.path().string(), "8").screen();
  EXPECT_EQ(RowText(notice, 22), "No data for 1984-06-01: the first week after it is shown.");
  EXPECT_EQ(RowText(notice, 23), "Hit any key to continue.");
  const std::string shown = RowText(DemoRun("WG1984-06-01{Enter} ", dir.path().string(), "8").screen(), 21);
  EXPECT_EQ(shown.substr(shown.size() - 8), "01-07-85");
}

}  // namespace
}  // namespace velmorance
