// Whole-program runs in-process on the demo data: start-up, the fixed screens, the key loop
// and the mode chooser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "screen/headless.h"
#include "shell/shell.h"
#include "support/screen_rows.h"
#include "support/year_files.h"
#include "support/screen_values.h"

namespace velmorance {
namespace {

using testing::Row;
using testing::RowText;
using testing::kMode2;
using testing::kMode9;
using testing::kText;

// Title key, the last year of the demo set (entry 9, 1989), help key.
constexpr const char* kToFirstDisplay = " 9{Enter} ";

struct Program {
  explicit Program(std::set<ScreenMode> modes = {kText, kMode2, kMode9}) : backend({}, std::move(modes)), s(backend, ProcessEnvironment()) {
    EXPECT_EQ(chdir(VELMORANCE_DEMO_DIR), 0);
    backend.KeepSnapshots(true);
  }
  int Go(const std::string& script) {
    for (const KeyText& k : ParseKeyScript(script)) backend.Press(k);
    const RunOutcome outcome = RunProgram(s);
    status = outcome.input_end && outcome.input_end->why == InputEnd::Why::ScriptUsedUp ? -1 : outcome.status;
    return status;
  }
  const ScreenModel& Snap(size_t i) const { return backend.snapshots().at(i); }
  HeadlessBackend backend;
  RunState s;
  int status = -2;
};

TEST(StartUp, TitleScreenScrollsByOneRowAndAnyKeyGoesOn) {
  Program run;
  run.Go("{F3}");  // an extended key ends the title wait too
  const ScreenModel& title = run.Snap(0);
  EXPECT_EQ(RowText(title, 1), "                          PROGRAM Velmorance");
  EXPECT_EQ(RowText(title, 2), "                       Version 90-1, April 1990");
  EXPECT_EQ(RowText(title, 14), "      Hit any key to continue");
  EXPECT_NE(RowText(title, 22), "");
  EXPECT_NE(RowText(title, 23), "");
  EXPECT_EQ(RowText(title, 24), "");
  EXPECT_EQ(title.cursor_row, 24);
  EXPECT_EQ(title.cursor_col, 1);
  // The key was taken: the year list asks its question next.
  EXPECT_EQ(RowText(run.Snap(1), 1), "                              PROGRAM Velmorance");
  EXPECT_EQ(run.status, -1);
}

TEST(StartUp, HelpScreenThenChooserThenListingOfTheLastWeek) {
  Program run;
  run.Go(std::string(kToFirstDisplay) + "L");
  const ScreenModel& help = run.Snap(3);
  EXPECT_EQ(RowText(help, 1), "                              PROGRAM Velmorance");
  EXPECT_EQ(RowText(help, 3), "Program Velmorance shows hourly values of the Dow Jones Industrial Average");
  EXPECT_EQ(RowText(help, 15), "file for details.");
  EXPECT_EQ(RowText(help, 18), "Hit anything to continue");
  const ScreenModel& chooser = run.Snap(4);
  EXPECT_EQ(RowText(chooser, 10), "                    CHOOSE NEW DISPLAY MODE");
  EXPECT_EQ(RowText(chooser, 13), "                      List hourly data (hit L)");
  EXPECT_EQ(Row(chooser, 15).substr(0, 32), "                 Hit W, D or L: ");
  EXPECT_EQ(chooser.cursor_row, 15);
  EXPECT_EQ(chooser.cursor_col, 33);
  EXPECT_EQ(run.s.store.Cursor().CurYear, 9);
  EXPECT_EQ(run.s.store.Cursor().CurWeek, run.s.store.Catalogue()[9].Weeks);
  EXPECT_EQ(RowText(run.s.screen.model, 1), "Opening, then hourly DJIA:");
}

TEST(Closing, XOrQInEitherCaseEndsWithTheClosingScreenFromTextAndFromAPlot) {
  for (const std::string keys : {"L{F3}X", "Lx", "W{Left}x", "Lq", "W{Left}Q"}) {
    SCOPED_TRACE(keys);
    Program run;
    EXPECT_EQ(run.Go(kToFirstDisplay + keys), 0);
    const ScreenModel& m = run.s.screen.model;
    EXPECT_EQ(m.mode, kText);
    EXPECT_EQ(RowText(m, 3), "                  Thank you for using program Velmorance");
    EXPECT_EQ(RowText(m, 16), "                            PROGRAM Velmorance");
    EXPECT_EQ(RowText(m, 17), "                         Version 90-1, April 1990");
    EXPECT_EQ(m.cursor_row, 21);
    EXPECT_EQ(m.cursor_col, 1);
  }
}

TEST(KeyLoop, KeysWithoutMeaningChangeNothing) {
  Program run;
  run.Go(std::string(kToFirstDisplay) + "LA{Enter}{Esc}{F3}{Ins}{Del}{F2}z");
  const auto& snaps = run.backend.snapshots();
  // Snapshot 5 is taken before "A"; every later one shows the same, unredrawn screen.
  ASSERT_GE(snaps.size(), 12u);
  for (size_t i = 6; i < snaps.size(); ++i) EXPECT_EQ(snaps[i].version, snaps[5].version) << i;
}

TEST(KeyLoop, DigitsAndArrowsMoveAlikeAndTypedAheadKeysRunInOrder) {
  struct Case {
    const char* keys;
    int weeks_back;
  } cases[] = {{"8", 4}, {"{Up}", 4}, {"4", 1}, {"{Left}", 1}, {"{Left}{Left}", 2},
               {"{Up}6", 3}, {"{Left}{Right}2", -4 + 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Program run;
    run.Go(std::string(kToFirstDisplay) + "L{Up}{Up}" + c.keys);  // start 8 weeks before the end
    EXPECT_EQ(run.s.store.Cursor().CurYear, 9);
    EXPECT_EQ(run.s.store.Cursor().CurWeek, run.s.store.Catalogue()[9].Weeks - 8 - c.weeks_back);
  }
}

TEST(KeyLoop, AYearBackFromTheLongPartOf1985CrossesAsTheOpenYearSays) {
  // Demo catalogue: 3 is 1984 (52 weeks), 4 and 5 the two parts of 1985 (39 and 13 weeks).
  // From week 5 of the long part PgUp aims at week -47: the listing has 1985 open and goes on
  // through the short part into 1984; after a 52-week plot, whose reading ended in 1984,
  // the move stops at week 1 of the short part.
  struct Case {
    const char* keys;
    int16_t year, week;
  } cases[] = {{"L{Up}{Up}{PgUp}", 3, 44}, {"W{Up}{Up}{PgUp}", 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Program run;
    run.Go(std::string(" 5{Enter} ") + c.keys);
    EXPECT_EQ(run.s.store.Cursor().CurYear, c.year);
    EXPECT_EQ(run.s.store.Cursor().CurWeek, c.week);
  }
}

TEST(KeyLoop, MovesFromAPlotRedrawIt) {
  Program run;
  run.Go(std::string(kToFirstDisplay) + "D{Left}{PgUp}");
  const auto& snaps = run.backend.snapshots();
  const ScreenModel& before = snaps[snaps.size() - 3];  // the first plot, before Left
  const ScreenModel& after = run.s.screen.model;            // after Left and PgUp
  const std::string footer = "60-Day Plot of DJIA.  Last point is the Friday BEFORE Monday, ";
  EXPECT_EQ(Row(before, 21).substr(0, footer.size()), footer);
  EXPECT_EQ(Row(after, 21).substr(0, footer.size()), footer);
  EXPECT_NE(Row(before, 21), Row(after, 21));  // another week's date
  EXPECT_EQ(run.s.store.Cursor().CurYear, 8);
  EXPECT_EQ(run.s.store.Cursor().CurWeek, run.s.store.Catalogue()[9].Weeks - 1);
}

TEST(Chooser, LettersInEitherCaseEchoTheCapitalAndOtherKeysAreIgnored) {
  struct Case {
    const char* key;
    DisplayMode dspn;
    char echo;
    ScreenMode mode;
  } cases[] = {{"w", DisplayMode::Weeks52, 'W', kMode9}, {"W", DisplayMode::Weeks52, 'W', kMode9},
               {"d", DisplayMode::Days60, 'D', kMode9},  {"D", DisplayMode::Days60, 'D', kMode9},
               {"l", DisplayMode::List, 'L', kText},    {"L", DisplayMode::List, 'L', kText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Program run;
    run.Go(std::string(kToFirstDisplay) + "{Enter}{Esc}{F1}{Up}q" + c.key);
    // The chooser screen stays the same through the ignored keys.
    for (size_t i = 5; i <= 9; ++i) EXPECT_EQ(run.Snap(i).version, run.Snap(4).version) << i;
    EXPECT_EQ(run.s.display.DspN, c.dspn);
    EXPECT_EQ(run.s.screen.model.mode, c.mode);
    if (c.mode == kMode9) {
      EXPECT_EQ(run.s.display.VerticalScale, 1.0f);
      EXPECT_EQ(run.s.screen.model.fg, kLightGrey);
    }
  }
}

TEST(Chooser, FallsBackToMode2ThenToTheListingWithTheMessage) {
  {
    Program cga({kText, kMode2});
    cga.Go(std::string(kToFirstDisplay) + "W");
    EXPECT_EQ(cga.s.screen.model.mode, kMode2);
    EXPECT_EQ(cga.s.display.DspN, DisplayMode::Weeks52);
    EXPECT_EQ(cga.s.display.VerticalScale, 0.5714286f);
    EXPECT_EQ(cga.s.screen.model.height_px, 200);
  }
  Program mono({kText});
  mono.Go(std::string(kToFirstDisplay) + "W ");
  const ScreenModel& msg = mono.Snap(5);
  EXPECT_EQ(Row(msg, 15).substr(0, 33), "                 Hit W, D or L: W");
  EXPECT_EQ(RowText(msg, 16), "");
  EXPECT_EQ(RowText(msg, 17), "CAN'T OPEN GRAPHICS SCREEN MODE!");
  EXPECT_EQ(RowText(msg, 18), "   Hit anything to continue.");
  EXPECT_EQ(mono.s.display.DspN, DisplayMode::List);
  EXPECT_EQ(mono.s.screen.model.mode, kText);
  EXPECT_EQ(RowText(mono.s.screen.model, 1), "Opening, then hourly DJIA:");
}

TEST(Chooser, F1FromAPlotClearsTheWholeScreen) {
  Program run;
  run.Go(std::string(kToFirstDisplay) + "W{F1}");
  const ScreenModel& m = run.s.screen.model;
  EXPECT_EQ(m.mode, kMode9);
  EXPECT_EQ(RowText(m, 10), "                    CHOOSE NEW DISPLAY MODE");
  EXPECT_EQ(RowText(m, 1), "");     // the price labels are gone
  EXPECT_EQ(RowText(m, 21), "");    // and the footer
  size_t lit = 0;                   // no pixel of the plot is left outside the chooser's text rows
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (m.Pixel(x, y) != 0 && (y < 9 * 14 || y >= 15 * 14)) ++lit;
  EXPECT_EQ(lit, 0u);
}

// A backend that notes, at each key wait, whether the screen the key is taken on was presented.
class PresentCheckingBackend : public HeadlessBackend {
 public:
  KeyResult NextKey(const ScreenModel& model, bool wait) override {
    if (wait) (presented() == model.version ? shown : unshown)++;
    return HeadlessBackend::NextKey(model, wait);
  }
  int shown = 0, unshown = 0;
};

// Whatever waits for a key, the key loop or a screen that asks (title, year list, help,
// chooser, F2 dialog, an end-of-data notice, the line editor), the screen was presented first.
TEST(KeyLoop, EveryKeyWaitComesAfterThePresentOfItsScreen) {
  ASSERT_EQ(chdir(VELMORANCE_DEMO_DIR), 0);
  PresentCheckingBackend backend;
  for (const KeyText& k : ParseKeyScript(" 1{Enter} W{Left}{F2}83{Enter}wAVG10.DAT{Enter}{F1}L{PgUp}a{Right}x"))
    backend.Press(k);
  RunState s(backend, ProcessEnvironment());
  EXPECT_EQ(RunProgram(s).status, 0);
  EXPECT_EQ(backend.pending(), 0u);
  EXPECT_GT(backend.shown, 20);
  EXPECT_EQ(backend.unshown, 0);
}

// A backend that takes a year file away just before the program takes key number `at`.
class VanishingFileBackend : public HeadlessBackend {
 public:
  VanishingFileBackend(std::filesystem::path file, int at) : file_(std::move(file)), at_(at) {}
  KeyResult NextKey(const ScreenModel& model, bool wait) override {
    if (keys_taken() + 1 == at_) std::filesystem::remove(file_);
    return HeadlessBackend::NextKey(model, wait);
  }

 private:
  std::filesystem::path file_;
  int at_;
};

TEST(Fatal, AYearFileRemovedDuringTheRunIsNamedAndEndsWithStatusOne) {
  testing::TempDir dir;
  testing::WriteYearFiles(dir.path(), {.year = 88, .layout = 'N', .weeks = 52});
  testing::WriteYearFiles(dir.path(), {.year = 89, .layout = 'N', .weeks = 52});
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // Title key, year 2, help key, L; the 1988 price file goes before PgUp asks for it.
  VanishingFileBackend backend(dir.path() / "DJ88N.DJA", 6);
  backend.KeepSnapshots(true);
  for (const KeyText& k : ParseKeyScript(" 2{Enter} L{PgUp}x")) backend.Press(k);
  RunState s(backend, ProcessEnvironment());
  EXPECT_EQ(RunProgram(s).status, 1);
  const ScreenModel& last = backend.snapshots().back();
  EXPECT_EQ(RowText(last, 1).rfind("Cannot open DJ88N.DJA: ", 0), 0u) << RowText(last, 1);
  EXPECT_EQ(RowText(last, 2), "Hit any key to return to system");
  EXPECT_EQ(backend.pending(), 0u);  // the key wait took the x
}

// The fatal line names the file in the host's spelling to the backend, and shows its characters
// on the screen: a DataPath the host named in UTF-8 (Données) shows as code page 437's é.
TEST(Fatal, AFileUnderAFolderNamedInUtf8IsNamedInItsCharacters) {
  testing::TempDir dir;
  const std::filesystem::path folder = dir.path() / "Donn\xC3\xA9" "es";
  std::filesystem::create_directory(folder);
  testing::WriteYearFiles(folder, {.year = 88, .layout = 'N', .weeks = 52});
  testing::WriteYearFiles(folder, {.year = 89, .layout = 'N', .weeks = 52});
  struct Reporting : VanishingFileBackend {
    using VanishingFileBackend::VanishingFileBackend;
    void ReportFailure(const std::string& line) override { reported = line; }
    std::string reported;
  } backend(folder / "DJ88N.DJA", 6);
  backend.KeepSnapshots(true);
  for (const KeyText& k : ParseKeyScript(" 2{Enter} L{PgUp}x")) backend.Press(k);
  RunState s(backend, ProcessEnvironment());
  ProgramOptions options;
  options.data_path = folder.string() + "/";
  EXPECT_EQ(RunProgram(s, options).status, 1);
  const std::string named = "Cannot open " + dir.path().string() + "/Donn";
  EXPECT_EQ(backend.reported.rfind(named + "\xC3\xA9" "es/DJ88N.DJA: ", 0), 0u) << backend.reported;
  const ScreenModel& last = backend.snapshots().back();
  EXPECT_EQ(RowText(last, 1).rfind(named + "\x82" "es/DJ88N.DJA: ", 0), 0u) << RowText(last, 1);
}

// A typing mistake in the F2 dialog scrolls the plot up a row; the display is then drawn again,
// so the plot, its markers and the footer stand where a dialog without the mistake leaves them.
TEST(UserFileDialog, AScrollingMistakeEndsWithThePlotRedrawn) {
  Program plain, mistaken;
  plain.Go(" 7{Enter} W{F2}83{Enter}wAVG10.DAT{Enter}");
  mistaken.Go(" 7{Enter} W{F2}8x{Enter}83{Enter}wAVG10.DAT{Enter}");
  const ScreenModel& a = plain.s.screen.model;
  const ScreenModel& b = mistaken.s.screen.model;
  ASSERT_TRUE(mistaken.s.user.UserFileOpen);
  EXPECT_GT(mistaken.s.screen.console.scrolls(), plain.s.screen.console.scrolls());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(b, r), Row(a, r)) << r;
  EXPECT_EQ(a.pixels, b.pixels);
}

// A backend whose key number `at` fails with the given exception, as a fault deep in the
// program or an allocation would.
template <typename Failure>
class FailingBackend : public HeadlessBackend {
 public:
  explicit FailingBackend(int at) : at_(at) {}
  KeyResult NextKey(const ScreenModel& model, bool wait) override {
    if (keys_taken() + 1 == at_ && !failed_) {
      failed_ = true;
      throw Failure("the failure");
    }
    return HeadlessBackend::NextKey(model, wait);
  }

 private:
  int at_;
  bool failed_ = false;
};

struct TheFailure : std::bad_alloc {
  explicit TheFailure(const char*) {}
};

TEST(Fatal, AnyFailureDuringTheRunTakesTheFatalPath) {
  ASSERT_EQ(chdir(VELMORANCE_DEMO_DIR), 0);
  auto run = [](HeadlessBackend& backend, const char* first_line) {
    backend.KeepSnapshots(true);
    for (const KeyText& k : ParseKeyScript(" 9{Enter} W{Left}x")) backend.Press(k);
    RunState s(backend, ProcessEnvironment());
    EXPECT_EQ(RunProgram(s).status, 1);
    const ScreenModel& last = backend.snapshots().back();
    EXPECT_EQ(last.mode, kText);
    EXPECT_EQ(RowText(last, 1), first_line);
    EXPECT_EQ(RowText(last, 2), "Hit any key to return to system");
    EXPECT_EQ(backend.pending(), 1u);  // the key wait took the Left; the x is left
  };
  FailingBackend<std::out_of_range> out_of_range(6);  // on the plot, before Left
  run(out_of_range, "Internal error: the failure");
  FailingBackend<TheFailure> no_memory(6);
  run(no_memory, "Out of memory");
}

TEST(ShowDisplay, AnUndefinedDisplayModeEndsAtOnceWithStatusZero) {
  HeadlessBackend backend;
  RunState s(backend, ProcessEnvironment());
  s.display.DspN = static_cast<DisplayMode>(7);
  const Next next = ShowDisplay(s);
  ASSERT_TRUE(next.ends());
  EXPECT_EQ(next.outcome.status, 0);
  EXPECT_FALSE(next.outcome.input_end.has_value());
  EXPECT_EQ(RowText(s.screen.model, 1), "DspN% not properly defined!  ABNORMAL EXIT");
}

}  // namespace
}  // namespace velmorance
