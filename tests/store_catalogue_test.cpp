// The YearCatalogue: the scan of the candidates on the DataPath (the store), and the shell's
// questions on it: the no-data screen and the choice of the starting year.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "screen/headless.h"
#include "shell/run_state.h"
#include "shell/shell.h"
#include "shell/year_choice.h"
#include "support/screen_rows.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;
using testing::Row;
using testing::RowText;
using testing::TempDir;
using testing::WriteYearFiles;

constexpr const char* kTitle = "                              PROGRAM Velmorance";

// A row of the year list in columns: each entry number and year at the start of its 20 columns.
std::string Columns(std::initializer_list<std::pair<int, int>> entries) {
  std::string row;
  for (const auto& [entry, year] : entries) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "  %2d  %4d", entry, year);
    if (!row.empty()) row.resize(((row.size() + 19) / 20) * 20, ' ');
    row += cell;
  }
  return row;
}

class Catalogue : public ::testing::Test {
 protected:
  Catalogue() : s(backend, [this](std::string_view name) -> std::optional<std::string> {
                  auto it = env.find(std::string(name));
                  if (it == env.end()) return std::nullopt;
                  return it->second;
                }) {
    backend.KeepSnapshots(true);
  }
  // The store's scan of the DataPath as start-up keeps it.
  void Scan() { s.store.Rescan(data_path); }
  void Write(int year, char layout, int weeks) {
    WriteYearFiles(data.path(), {.year = year, .layout = layout, .weeks = weeks});
  }
  // The full set 1982-1990 with both parts of 1985.
  void WriteFullSet() {
    Write(82, ' ', 35);
    Write(83, ' ', 52);
    Write(84, ' ', 52);
    Write(85, ' ', 39);
    Write(85, 'N', 13);
    for (int y = 86; y <= 90; ++y) Write(y, 'N', 52);
  }
  // SelectStartYear on the run's pieces; a chosen entry becomes the cursor's year. A question
  // that finds no key queued ends the input, which no case here expects.
  StartChoice::Kind Select() {
    const Answer<StartChoice> choice = SelectStartYear(s.screen.console, s.store.Catalogue(), data_path, named_folder);
    if (choice.ended()) {
      ADD_FAILURE() << "the input ended at a question";
      return last = StartChoice::Kind::ExitChosen;
    }
    if (choice->kind == StartChoice::Kind::YearChosen) s.store.StartAt(choice->entry);
    last = choice->kind;
    return choice->kind;
  }
  bool PathEntered() const { return last == StartChoice::Kind::PathEntered; }
  void Keys(const std::string& script) {
    for (const KeyText& k : ParseKeyScript(script)) backend.Press(k);
  }
  StartChoice::Kind last = StartChoice::Kind::YearChosen;
  std::vector<std::pair<int, char>> Years() const {
    std::vector<std::pair<int, char>> out;
    for (const YearEntry& e : s.store.Catalogue().entries) out.emplace_back(e.Year, e.Layout);
    return out;
  }
  // Rows 1..25 of the screen as texts without trailing blanks.
  std::vector<std::string> Rows(const ScreenModel& m) const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(RowText(m, r));
    return rows;
  }

  TempDir data;
  std::string data_path = data.DataPath();  // as start-up keeps it, changed by the no-data screen
  std::string named_folder = "EMPTY";        // the folder as the user named it
  std::map<std::string, std::string> env;
  HeadlessBackend backend;
  RunState s;
};

TEST_F(Catalogue, FullSetWithBothPartsOf1985) {
  WriteFullSet();
  Scan();
  ASSERT_EQ(s.store.Catalogue().N(), 10);
  const std::vector<std::pair<int, char>> expected = {{82, ' '}, {83, ' '}, {84, ' '}, {85, ' '}, {85, 'N'},
                                                      {86, 'N'}, {87, 'N'}, {88, 'N'}, {89, 'N'}, {90, 'N'}};
  EXPECT_EQ(Years(), expected);
  EXPECT_EQ(s.store.Catalogue()[4].Weeks, 39);
  EXPECT_EQ(s.store.Catalogue()[5].Weeks, 13);
  EXPECT_EQ(s.store.Catalogue()[1].Weeks, 35);
  // Dates come from VolumeFile records 1 and Weeks of each pair, read with its own layout.
  EXPECT_EQ(s.store.Catalogue()[4].FirstDate, testing::DefaultDate(85, 1));
  EXPECT_EQ(s.store.Catalogue()[4].LastDate, testing::DefaultDate(85, 39));
  EXPECT_EQ(s.store.Catalogue()[5].LastDate, testing::DefaultDate(85, 13));
  EXPECT_EQ(s.store.Catalogue()[10].LastDate, testing::DefaultDate(90, 52));
}

TEST_F(Catalogue, YearListSkipsTheSecondPartOf1985AndAcceptsIt) {
  WriteFullSet();
  Scan();
  Keys("5{Enter}");
  Select();
  EXPECT_EQ(s.store.Cursor().CurYear, 5);
  EXPECT_EQ(s.store.Catalogue()[s.store.Cursor().CurYear].Layout, 'N');
  EXPECT_FALSE(PathEntered());

  const std::vector<std::string> rows = Rows(backend.snapshots().at(0));
  const std::vector<std::string> expected = {
      kTitle, "", "Data for the following years has been found:",
      "   1  1982", "   2  1983", "   3  1984", "   4  1985", "   6  1986", "   7  1987", "   8  1988",
      "   9  1989", "  10  1990", "",
      "Please enter a number 1 through 10  to choose the starting year.", "Which year?"};
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 15), expected);
}

TEST_F(Catalogue, AnswersOutsideOneToNAreRefused) {
  Write(83, ' ', 52);
  Write(84, ' ', 52);
  Write(86, 'N', 52);
  Scan();
  Keys("0{Enter}4{Enter}-1{Enter}3{Enter}");
  Select();
  EXPECT_EQ(s.store.Cursor().CurYear, 3);
  const std::vector<std::string> rows = Rows(s.screen.model);
  const std::string question = "Please enter a number 1 through 3  to choose the starting year.";
  const std::string refusal = "Your entry is OUT OF RANGE -- PLEASE RE-ENTER";
  const std::vector<std::string> expected = {question, "Which year? 0",  refusal, question, "Which year? 4", refusal,
                                             question, "Which year? -1", refusal, question, "Which year? 3"};
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 7, rows.begin() + 18), expected);
}

TEST_F(Catalogue, YearsFrom2000AreListedInTheirCentury) {
  Write(99, 'N', 52);
  Write(100, 'N', 20);
  Write(101, 'N', 52);  // DJ01N.DJA
  Write(102, 'N', 52);
  Scan();
  ASSERT_EQ(s.store.Catalogue().N(), 4);
  EXPECT_EQ(s.store.Catalogue()[2].Year, 100);
  EXPECT_EQ(s.store.Catalogue()[3].Year, 101);
  Keys("3{Enter}");
  Select();
  EXPECT_EQ(RowText(s.screen.model, 4), "   1  1999");
  EXPECT_EQ(RowText(s.screen.model, 5), "   2  2000");
  EXPECT_EQ(RowText(s.screen.model, 6), "   3  2001");
  EXPECT_EQ(RowText(s.screen.model, 7), "   4  2002");
  EXPECT_EQ(s.store.Cursor().CurYear, 3);
}

// Every candidate: ShortLayout 82 to 85, LongLayout 85 to 149 (the years 1985 to 2049), all
// kept in ascending order; 101 is named DJ01N.DJA and listed as 2001.
TEST_F(Catalogue, EveryCandidateOf1982To2049IsFoundInOrder) {
  for (int y = 82; y <= 85; ++y) Write(y, ' ', 1);
  for (int y = 85; y <= 149; ++y) Write(y, 'N', 1);
  Scan();
  std::vector<std::pair<int, char>> expected;
  for (const YearCandidate& c : YearCandidates()) expected.emplace_back(c.year, c.layout);
  ASSERT_EQ(expected.size(), 69u);
  EXPECT_EQ(expected[3], std::make_pair(85, ' '));
  EXPECT_EQ(expected[4], std::make_pair(85, 'N'));
  EXPECT_EQ(expected[20], std::make_pair(101, 'N'));
  EXPECT_EQ(expected[68], std::make_pair(149, 'N'));
  EXPECT_EQ(Years(), expected);
  EXPECT_EQ(s.store.Catalogue()[21].FirstDate, testing::DefaultDate(101, 1));
  EXPECT_TRUE(s.store.Catalogue()[21].FirstDate.ends_with("-01"));
}

// Names of years the program does not look for stay unread: DJ50N.DJA would be 2050 (or 1950).
TEST_F(Catalogue, NoYearAfter2049IsLookedFor) {
  Write(149, 'N', 3);
  Write(150, 'N', 3);  // DJ50N.DJA
  Write(101, ' ', 3);  // DJ01.DJA: no short-layout name after 85
  Scan();
  const std::vector<std::pair<int, char>> expected = {{149, 'N'}};
  EXPECT_EQ(Years(), expected);
}

// More than 20 entries: four columns, down each in turn, every entry with its number, all on
// the one screen with the question; answering works as with one column.
TEST_F(Catalogue, AListOfEveryYearStandsInColumnsOnOneScreen) {
  for (int y = 82; y <= 85; ++y) Write(y, ' ', 1);
  for (int y = 85; y <= 149; ++y) Write(y, 'N', 1);
  Scan();
  ASSERT_EQ(s.store.Catalogue().N(), 69);
  Keys("70{Enter}69{Enter}");
  Select();
  EXPECT_EQ(s.store.Cursor().CurYear, 69);
  EXPECT_EQ(s.store.Catalogue()[69].Year, 149);

  const std::vector<std::string> rows = Rows(backend.snapshots().at(0));
  // 68 listed (the second part of 1985 is not), 17 to a column: 1982-1998, 1999-2015, ...
  EXPECT_EQ(rows[0], kTitle);
  EXPECT_EQ(rows[2], "Data for the following years has been found:");
  EXPECT_EQ(rows[3], Columns({{1, 1982}, {19, 1999}, {36, 2016}, {53, 2033}}));
  EXPECT_EQ(rows[6], Columns({{4, 1985}, {22, 2002}, {39, 2019}, {56, 2036}}));
  EXPECT_EQ(rows[7], Columns({{6, 1986}, {23, 2003}, {40, 2020}, {57, 2037}}));
  EXPECT_EQ(rows[19], Columns({{18, 1998}, {35, 2015}, {52, 2032}, {69, 2049}}));
  EXPECT_EQ(rows[20], "");
  EXPECT_EQ(rows[21], "Please enter a number 1 through 69  to choose the starting year.");
  EXPECT_EQ(rows[22], "Which year?");
  // The list and the question took 23 of the 24 text rows; the refused 70 scrolls as it
  // does under one column.
  const std::vector<std::string> after = Rows(s.screen.model);
  EXPECT_EQ(after[19], "Which year? 70");
  EXPECT_EQ(after[20], "Your entry is OUT OF RANGE -- PLEASE RE-ENTER");
  EXPECT_EQ(after[22], "Which year? 69");
}

// Columns from the 21st entry on: a folder of 1982 to 2001 (21 entries, 20 listed).
TEST_F(Catalogue, TwentyOneEntriesStandInFiveRowsOfFour) {
  for (int y = 82; y <= 85; ++y) Write(y, ' ', 1);
  for (int y = 85; y <= 101; ++y) Write(y, 'N', 1);
  Scan();
  ASSERT_EQ(s.store.Catalogue().N(), 21);
  Keys("21{Enter}");
  Select();
  const std::vector<std::string> rows = Rows(backend.snapshots().at(0));
  EXPECT_EQ(rows[3], Columns({{1, 1982}, {7, 1987}, {12, 1992}, {17, 1997}}));
  EXPECT_EQ(rows[7], Columns({{6, 1986}, {11, 1991}, {16, 1996}, {21, 2001}}));
  EXPECT_EQ(rows[8], "");
  EXPECT_EQ(rows[9], "Please enter a number 1 through 21  to choose the starting year.");
}

// The full set of 1982 to 2000 (20 entries) keeps the one-column list: its 25 lines are one
// more than the text rows 1 to 24 hold, so the title has scrolled off when the question waits,
// and each answer refused scrolls on.
TEST_F(Catalogue, TheTwentyEntriesOf1982To2000KeepOneColumn) {
  for (int y = 82; y <= 85; ++y) Write(y, ' ', 1);
  for (int y = 85; y <= 100; ++y) Write(y, 'N', 1);
  Scan();
  ASSERT_EQ(s.store.Catalogue().N(), 20);
  Keys("0{Enter}20{Enter}");
  Select();
  EXPECT_EQ(s.store.Cursor().CurYear, 20);
  std::vector<std::string> lines = {kTitle, "", "Data for the following years has been found:"};
  for (int e = 1; e <= 20; ++e) {
    if (e == 5) continue;
    char line[16];
    std::snprintf(line, sizeof line, "  %2d  %4d", e, e < 5 ? 1981 + e : 1980 + e);
    lines.push_back(line);
  }
  const std::string question = "Please enter a number 1 through 20  to choose the starting year.";
  lines.insert(lines.end(), {"", question, "Which year?"});
  ASSERT_EQ(lines.size(), 25u);
  const std::vector<std::string> waiting = Rows(backend.snapshots().at(0));
  EXPECT_EQ(std::vector<std::string>(waiting.begin(), waiting.begin() + 24),
            std::vector<std::string>(lines.begin() + 1, lines.end()));
  lines.back() = "Which year? 0";
  lines.insert(lines.end(), {"Your entry is OUT OF RANGE -- PLEASE RE-ENTER", question, "Which year? 20", ""});
  const std::vector<std::string> rows = Rows(s.screen.model);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 24),
            std::vector<std::string>(lines.end() - 24, lines.end()));
}

TEST_F(Catalogue, OnePairIsTakenWithoutAQuestion) {
  Write(87, 'N', 20);
  Scan();
  const uint64_t version = s.screen.model.version;
  Select();  // no key is queued: a question would end the input
  EXPECT_EQ(s.store.Cursor().CurYear, 1);
  EXPECT_FALSE(PathEntered());
  EXPECT_EQ(s.screen.model.version, version);  // nothing shown
  EXPECT_EQ(backend.keys_taken(), 0);
}

TEST_F(Catalogue, APairIsKeptOnlyUnderItsOwnLayoutsNamesAndWithBothFiles) {
  Write(86, 'N', 52);
  Write(88, 'N', 52);
  const auto lone = WriteYearFiles(data.path(), {.year = 87, .layout = 'N', .weeks = 52});
  fs::remove(lone.volume);  // DJ87N.DJA without VOL87N.DJA
  Write(86, ' ', 52);  // DJ86.DJA: no short-layout name is looked for after 85
  Write(84, 'N', 52);  // DJ84N.DJA: no long-layout name before 85
  Scan();
  const std::vector<std::pair<int, char>> expected = {{86, 'N'}, {88, 'N'}};
  EXPECT_EQ(Years(), expected);
}

TEST_F(Catalogue, LowerCaseNamesAreFound) {
  WriteYearFiles(data.path(), {.year = 84, .layout = ' ', .weeks = 52, .lower_case = true});
  WriteYearFiles(data.path(), {.year = 85, .layout = 'N', .weeks = 13, .lower_case = true});
  Scan();
  const std::vector<std::pair<int, char>> expected = {{84, ' '}, {85, 'N'}};
  EXPECT_EQ(Years(), expected);
  EXPECT_EQ(s.store.Catalogue()[2].LastDate, testing::DefaultDate(85, 13));
}

TEST_F(Catalogue, APairWithoutWeeksIsLeftOut) {
  WriteYearFiles(data.path(), {.year = 82, .weeks = 3, .week_count = 0});
  WriteYearFiles(data.path(), {.year = 83, .weeks = 3, .week_count = -5});
  std::ofstream(data.path() / "DJ84.DJA");  // empty: WeekCount reads as 0
  std::ofstream(data.path() / "VOL84.DJA");
  Write(85, ' ', 39);
  Scan();
  const std::vector<std::pair<int, char>> expected = {{85, ' '}};
  EXPECT_EQ(Years(), expected);
}

TEST_F(Catalogue, AShortVolumeFileGivesALastDateOfNuls) {
  WriteYearFiles(data.path(), {.year = 86, .layout = 'N', .weeks = 52, .volume_records = 50});
  Scan();
  ASSERT_EQ(s.store.Catalogue().N(), 1);
  EXPECT_EQ(s.store.Catalogue()[1].Weeks, 52);
  EXPECT_EQ(s.store.Catalogue()[1].FirstDate, testing::DefaultDate(86, 1));
  EXPECT_EQ(s.store.Catalogue()[1].LastDate, std::string(8, '\0'));
}

TEST_F(Catalogue, ADirectoryOfADataFilesNameIsNoDataFile) {
  fs::create_directory(data.path() / "DJ83.DJA");
  fs::create_directory(data.path() / "VOL83.DJA");
  Write(84, ' ', 52);
  Scan();
  const std::vector<std::pair<int, char>> expected = {{84, ' '}};
  EXPECT_EQ(Years(), expected);
}

// A FIFO or a device named like a data file is no data file: the scan neither waits on it nor
// reads it, and leaves its pair out.
TEST_F(Catalogue, AFifoOrADeviceOfADataFilesNameIsNoDataFile) {
  Write(84, ' ', 52);
  Write(86, 'N', 52);
  Write(85, ' ', 39);  // the volume file of 85 stays; its price file becomes a FIFO
  fs::remove(data.path() / "DJ85.DJA");
  ASSERT_EQ(mkfifo((data.path() / "DJ85.DJA").c_str(), 0600), 0);
  fs::remove(data.path() / "VOL86N.DJA");
  fs::create_symlink("/dev/zero", data.path() / "VOL86N.DJA");
  Scan();
  const std::vector<std::pair<int, char>> expected = {{84, ' '}};
  EXPECT_EQ(Years(), expected);
}

TEST_F(Catalogue, AFileThatOpensButCannotBeReadIsFatalAndNamed) {
  Write(83, ' ', 52);
  Write(84, ' ', 52);
  fs::remove(data.path() / "DJ84.DJA");
  // Opens like any file; reading this process's memory at address 0 fails.
  fs::create_symlink("/proc/self/mem", data.path() / "DJ84.DJA");
  try {
    Scan();
    FAIL() << "no error";
  } catch (const StoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(data.DataPath() + "DJ84.DJA"), std::string::npos) << what;
    EXPECT_NE(what.find(std::strerror(EIO)), std::string::npos) << what;
  }
}

TEST_F(Catalogue, TheScanLeavesNoFileOpen) {
  auto open_files = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  WriteFullSet();
  const auto before = open_files();
  Scan();
  EXPECT_EQ(s.store.Catalogue().N(), 10);
  EXPECT_EQ(open_files(), before);
}

// The no-data screen runs with an empty DataPath: the current directory, here an empty one.
class NoData : public Catalogue {
 protected:
  NoData() {
    old_dir = fs::current_path();
    fs::current_path(empty.path());
    data_path.clear();
    env["VELMORANCE_DRIVE_D"] = data.path().string();
  }
  ~NoData() override { fs::current_path(old_dir); }
  TempDir empty;
  fs::path old_dir;
};

TEST_F(NoData, ScreenAsksForAPath) {
  Keys("{Enter}");
  Scan();
  Select();
  const std::vector<std::string> rows = Rows(backend.snapshots().at(0));
  const std::vector<std::string> expected = {
      "", kTitle, "", "", "", "", "", "",
      "     NO DATA FILES FOUND IN DEFAULT DRIVE/PATH", "",
      "     Present path is: EMPTY", "",  // the empty DataPath: the folder as the user named it
      "     Please enter drive (path) where data files reside or X to eXit.",
      "     Your entry:"};
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 14), expected);
}

// The run names the folder it searched: DIR as given, or without DIR the current folder's
// absolute path.
TEST_F(NoData, TheRunNamesTheFolderAsTheUserNamedIt) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"EMPTYDIR", "EMPTYDIR"}, {"../x/EMPTYDIR/", "../x/EMPTYDIR/"}, {std::nullopt, fs::current_path().string()}};
  for (const auto& [named, shown] : cases) {
    HeadlessBackend run_backend(ParseKeyScript(" X{Enter}"));
    run_backend.KeepSnapshots(true);
    ProgramOptions options;
    options.named_folder = named;
    EXPECT_EQ(RunProgram(run_backend, ProcessEnvironment(), options).status, 0);
    ASSERT_GE(run_backend.snapshots().size(), 2u);
    EXPECT_EQ(RowText(run_backend.snapshots().at(1), 11), "     Present path is: " + shown);
  }
}

// The F2 dialog's name goes on from a DataPath typed at the no-data screen with that path's
// own separator: "/" for a host folder, "\\" after a drive.
TEST_F(NoData, TheUserFileNameTakesTheSeparatorOfTheTypedPath) {
  Write(87, 'N', 52);  // one year: taken without the year list
  const std::string folder = data.path().string();
  const std::pair<std::string, std::string> cases[] = {{folder, folder + "/NOPE"}, {"D:", "D:\\NOPE"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    HeadlessBackend run_backend(ParseKeyScript(" " + typed + "{Enter} W{F2}87{Enter}wNOPE{Enter}nx"));
    run_backend.KeepSnapshots(true);
    const auto lookup = [this](std::string_view name) -> std::optional<std::string> {
      const auto it = env.find(std::string(name));
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(RunProgram(run_backend, lookup, ProgramOptions{}).status, 0);
    bool said = false;
    for (const ScreenModel& m : run_backend.snapshots()) said = said || RowText(m, 23) == "File " + shown + " not found.  Want to try again (Y/N)?";
    EXPECT_TRUE(said);
  }
}

// A typed path goes on with the separator it is written with; a drive alone, with "\\".
TEST_F(NoData, TypedPathGetsTheSeparatorItIsWrittenWith) {
  const std::pair<std::string, std::string> cases[] = {
      {"A:", "A:\\"}, {"C:\\DATA", "C:\\DATA\\"}, {"C:\\DATA\\", "C:\\DATA\\"}, {"C:/dj", "C:/dj/"},
      {"data", "data/"}, {"build/demo/", "build/demo/"}, {"/srv/dj", "/srv/dj/"}};
  for (const auto& [typed, path] : cases) {
    SCOPED_TRACE(typed);
    data_path.clear();
    backend.Type(typed);
    backend.Press(KeyText(1, kEnter));
    Scan();
    Select();
    EXPECT_TRUE(PathEntered());
    EXPECT_EQ(data_path, path);
  }
  // The next no-data screen shows the path typed last.
  Keys("X{Enter}");
  Scan();
  EXPECT_EQ(Select(), StartChoice::Kind::ExitChosen);
  EXPECT_EQ(RowText(s.screen.model, 11), "     Present path is: /srv/dj/");
}

// The folder named in UTF-8 shows its characters ('?' for one the code page lacks); a path
// typed with letters past ASCII (code page 437) finds the folder the host names in UTF-8.
TEST_F(NoData, FoldersShowTheirCharactersAndATypedPathPastAsciiFindsItsFolder) {
  const std::pair<std::string, std::string> named[] = {
      {"/srv/Donn\xC3\xA9" "es", "/srv/Donn\x82" "es"}, {"/srv/\xE2\x82\xAC", "/srv/?"}};
  for (const auto& [folder, shown] : named) {
    named_folder = folder;
    Keys("X{Enter}");
    Scan();
    EXPECT_EQ(Select(), StartChoice::Kind::ExitChosen);
    EXPECT_EQ(RowText(s.screen.model, 11), "     Present path is: " + shown);
  }

  // A path typed, and shown on the next no-data screen as it was typed.
  backend.Type("/srv/\x82t\x82");  // été
  backend.Press(KeyText(1, kEnter));
  Scan();
  Select();
  EXPECT_EQ(data_path, "/srv/\xC3\xA9t\xC3\xA9/");
  Scan();
  const std::string folder = data.path().string() + "/Donn\xC3\xA9" "es";
  fs::create_directory(folder);
  WriteYearFiles(folder, {.year = 87, .layout = 'N', .weeks = 52});
  backend.Type(data.path().string() + "/Donn\x82" "es");
  backend.Press(KeyText(1, kEnter));
  Select();
  EXPECT_EQ(RowText(s.screen.model, 11), "     Present path is: /srv/\x82t\x82/");
  EXPECT_EQ(data_path, folder + "/");
  Scan();
  EXPECT_EQ(s.store.Catalogue().N(), 1);
}

TEST_F(NoData, EmptyEntryKeepsThePathAndATypedDriveFindsTheData) {
  Write(85, 'N', 13);
  Keys("{Enter}D:{Enter}");
  int rounds = 0;
  do {
    Scan();
    Select();
    ++rounds;
  } while (PathEntered());
  EXPECT_EQ(rounds, 3);  // nothing, nothing again after the empty entry, then D:
  EXPECT_EQ(data_path, "D:\\");
  EXPECT_EQ(s.store.Catalogue().N(), 1);
  EXPECT_EQ(s.store.Cursor().CurYear, 1);
}

TEST_F(NoData, XEndsAtOnce) {
  for (const char* x : {"X", "x"}) {
    SCOPED_TRACE(x);
    backend.Type(x);
    backend.Press(KeyText(1, kEnter));
    Scan();
    EXPECT_EQ(Select(), StartChoice::Kind::ExitChosen);
    // No closing screen: the no-data screen is what remains.
    EXPECT_EQ(RowText(s.screen.model, 9), "     NO DATA FILES FOUND IN DEFAULT DRIVE/PATH");
  }
  // "XX" is a path, not the end.
  Keys("XX{Enter}");
  Scan();
  Select();
  EXPECT_EQ(data_path, "XX/");
}

}  // namespace
}  // namespace velmorance
