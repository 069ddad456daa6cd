// The F2 dialog over a plot: the screens of rows 21 to 23 before each key, the names it opens,
// the retry and the close/replace question, the markers drawn at once and the footer put back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "overlay/userfile.h"
#include "store/hostpath.h"
#include "support/plot_fixture.h"

namespace velmorance {
namespace {

using testing::DefaultDate;
using testing::Row;
using testing::RowText;
using testing::YearPrice;

using Rows = std::vector<std::string>;

// Rows 21 to 23 without trailing blanks.
Rows PromptRows(const ScreenModel& m) { return {RowText(m, 21), RowText(m, 22), RowText(m, 23)}; }

// The whole grid's text and the cursor: what a key that is ignored must leave as it was.
Rows Grid(const ScreenModel& m) {
  Rows rows;
  for (int r = 1; r <= kRows; ++r) rows.push_back(Row(m, r));
  rows.push_back(std::to_string(m.cursor_row) + "," + std::to_string(m.cursor_col));
  return rows;
}

size_t MarkerPixels(const ScreenModel& m) { return static_cast<size_t>(std::count(m.pixels.begin(), m.pixels.end(), 12)); }

float NoVolume(int, int, int) { return 1000.0f; }

class Dialog : public testing::PlotFixture {
 protected:
  Dialog() : PlotFixture(DisplayMode::Weeks52) {}

  // 88 and 89 (LongLayout), the cursor on the last week of 89, and the plot of DspN on the screen.
  void ShowPlot(DisplayMode dspn = DisplayMode::Weeks52) {
    Write(testing::PlotYear(88, 'N', 52, NoVolume));
    Write(testing::PlotYear(89, 'N', 52, NoVolume));
    PlaceCursor(2, 52);
    s.display.DspN = dspn;
    Draw();
    footer = PromptRows(s.screen.model);
    backend.KeepSnapshots(true);
  }

  // A user file in the fixture directory: the Friday closes (weekly) or all closes (daily) of 89.
  void WriteUserFile(const std::string& name, char kind) {
    std::ofstream f(dir.path() / name, std::ios::binary);
    for (int w = 1; w <= 52; ++w) {
      for (int d = kind == 'D' ? 1 : 5; d <= 5; ++d) f << std::to_string(YearPrice(89, w, d, 8)) << "\r\n";
    }
  }

  // Types the keys, runs the dialog to its end and checks that it took every key.
  void Run(const std::string& keys) {
    first_snapshot = backend.snapshots().size();
    backend.Type(keys);
    UserFileDialog(s.screen, s.user, s.store, s.display);
    EXPECT_EQ(backend.pending(), 0u) << "keys left over";
  }
  // The screen just before key k (from 0) of the last Run.
  const ScreenModel& Before(size_t k) const { return backend.snapshots().at(first_snapshot + k); }

  // Opens the weekly AVG.DAT through the dialog, aligned to 89.
  void OpenAvg() {
    WriteUserFile("AVG.DAT", 'W');
    Run("89\rwAVG.DAT\r");
    ASSERT_TRUE(s.user.UserFileOpen);
  }

  Rows footer;
  size_t first_snapshot = 0;
};

const char kYearPrompt[] = "Enter year of data alignment (88, 89, etc.):";
const char kNameHeading[] = "Enter name of userfile (include path";
const char kNamePrompt[] = "if different from data files):";
const char kKindQuestion[] = "Is userfile Daily (D) or Weekly (W) data?";

TEST_F(Dialog, F2DuringTheListingDoesNothing) {
  s.display.DspN = DisplayMode::List;
  ASSERT_TRUE(s.screen.graphics.SetScreenMode(ScreenMode::Text));
  s.screen.console.PrintText("listing", LineEnding::EndLine);
  const ScreenModel before = s.screen.model;
  backend.Type("89\rw");
  UserFileDialog(s.screen, s.user, s.store, s.display);
  EXPECT_EQ(backend.keys_taken(), 0);
  EXPECT_EQ(s.screen.model.version, before.version);  // nothing written at all
  EXPECT_EQ(Row(s.screen.model, 1), Row(before, 1));
  EXPECT_EQ(s.screen.model.cursor_row, before.cursor_row);
  EXPECT_FALSE(s.user.UserFileOpen);
}

TEST_F(Dialog, OpensAWeeklyFileMarksItAtOnceAndRestoresTheFooter) {
  ShowPlot();
  WriteUserFile("AVG.DAT", 'W');
  Run("89\rxwAVG.DAT\r");

  EXPECT_EQ(PromptRows(Before(0)), (Rows{kYearPrompt, "", ""}));
  EXPECT_EQ(PromptRows(Before(3)), (Rows{std::string(kYearPrompt) + " 89",
                                         "Year: 89   First week: 01-09-89   Last week 01-01-90 Number of weeks 52",
                                         kKindQuestion}));
  // The information line ends with the count and a blank.
  EXPECT_EQ(Row(Before(3), 22).substr(0, 72), "Year: 89   First week: 01-09-89   Last week 01-01-90 Number of weeks 52 ");
  EXPECT_EQ(Grid(Before(4)), Grid(Before(3)));  // "x" is ignored without any output
  EXPECT_EQ(PromptRows(Before(5)), (Rows{kNameHeading, kNamePrompt, ""}));
  EXPECT_EQ(Before(5).cursor_row, 22);

  EXPECT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(s.user.UserFileName, dir.DataPath() + "AVG.DAT");  // the stored name keeps the DataPath
  EXPECT_EQ(s.user.AlignmentYear, 89);
  EXPECT_EQ(s.user.Kind, UserFileKind::Weekly);
  EXPECT_EQ(s.user.file.position(), 0u);  // rewound after the markers
  EXPECT_EQ(PromptRows(s.screen.model), footer);

  // The markers over the plot on the screen are those every redraw gives.
  const ScreenModel after_dialog = s.screen.model;
  EXPECT_GT(MarkerPixels(after_dialog), 0u);
  Draw();
  EXPECT_EQ(s.screen.model.pixels, after_dialog.pixels);
}

TEST_F(Dialog, DailyFileOnTheSixtyDayPlot) {
  ShowPlot(DisplayMode::Days60);
  WriteUserFile("DAYS.DAT", 'D');
  Run("89\rdDAYS.DAT\r");
  ASSERT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(s.user.Kind, UserFileKind::Daily);
  EXPECT_EQ(PromptRows(s.screen.model), footer);
  const ScreenModel after_dialog = s.screen.model;
  EXPECT_GT(MarkerPixels(after_dialog), 0u);
  Draw();
  EXPECT_EQ(s.screen.model.pixels, after_dialog.pixels);
}

TEST_F(Dialog, InformationLineOf1985RunsThroughBothEntries) {
  Write(testing::PlotYear(84, ' ', 52, NoVolume));
  Write(testing::PlotYear(85, ' ', 39, NoVolume));
  testing::FixtureYear long_part = testing::PlotYear(85, 'N', 13, NoVolume);
  long_part.date = [](int w) { return DefaultDate(85, 39 + w); };  // it goes on where the short part ends
  Write(long_part);
  PlaceCursor(3, 13);
  Draw();
  footer = PromptRows(s.screen.model);
  backend.KeepSnapshots(true);

  Run("85\rd\rn");  // an empty name is the fixture directory itself, which cannot be opened
  EXPECT_EQ(RowText(Before(3), 22), "Year: 85   First week: " + DefaultDate(85, 1) + "   Last week " +
                                        DefaultDate(85, 52) + " Number of weeks 52");
  EXPECT_FALSE(s.user.UserFileOpen);
  EXPECT_EQ(PromptRows(s.screen.model), footer);
}

// The alignment year as today's forms (89, 100 for 2000), as four digits from 1982 to 2049, and
// as 1 to 49 for 2001 to 2049; the information line names 2001 as the year list does.
TEST_F(Dialog, YearAnswersInEveryForm) {
  Write(testing::PlotYear(89, 'N', 52, NoVolume));
  Write(testing::PlotYear(100, 'N', 52, NoVolume));
  Write(testing::PlotYear(101, 'N', 52, NoVolume));
  PlaceCursor(3, 52);
  Draw();
  backend.KeepSnapshots(true);
  struct Case {
    const char* typed;
    int16_t year_number;
    std::string information;  // the start of row 22
  };
  const Case cases[] = {
      {"89", 89, "Year: 89   First week: " + DefaultDate(89, 1)},
      {"1989", 89, "Year: 89   First week: " + DefaultDate(89, 1)},
      {"100", 100, "Year: 100   First week: " + DefaultDate(100, 1)},
      {"2000", 100, "Year: 100   First week: " + DefaultDate(100, 1)},
      {"1", 101,
       "Year: 2001   First week: " + DefaultDate(101, 1) + "   Last week " + DefaultDate(101, 52) +
           " Number of weeks 52"},
      {"01", 101, "Year: 2001   First week: " + DefaultDate(101, 1)},
      {"2001", 101, "Year: 2001   First week: " + DefaultDate(101, 1)},
      {"101", 101, "Year: 2001   First week: " + DefaultDate(101, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Run(std::string(c.typed) + "\rwnothere.dat\rn");
    EXPECT_EQ(s.user.AlignmentYear, c.year_number);
    EXPECT_EQ(RowText(Before(std::string(c.typed).size() + 1), 22).substr(0, c.information.size()), c.information);
    EXPECT_FALSE(s.user.UserFileOpen);
  }
  EXPECT_TRUE(DefaultDate(101, 1).ends_with("-01"));
}

TEST_F(Dialog, YearNotInTheCatalogue) {
  ShowPlot();
  // 0 and negative numbers as today; 1987 is 87; 1 to 49 are 2001 to 2049, not 1901 to 1949;
  // four digits outside 1982 to 2049 are no year of the program's.
  for (const char* year : {"1987", "87", "0", "-1", "2", "2002", "1950", "50", "2050", "149"}) {
    SCOPED_TRACE(year);
    Run(std::string(year) + "\rq");
    EXPECT_EQ(PromptRows(Before(std::string(year).size() + 1)),
              (Rows{std::string(kYearPrompt) + " " + year, "Year isn't included in data set.  Hit anything to continue.", ""}));
    EXPECT_FALSE(s.user.UserFileOpen);
    EXPECT_EQ(PromptRows(s.screen.model), footer);
  }
}

TEST_F(Dialog, CloseLeavesTheMarkersAndRestoresTheFooter) {
  ShowPlot();
  OpenAvg();
  const size_t markers = MarkerPixels(s.screen.model);
  ASSERT_GT(markers, 0u);

  first_snapshot = backend.snapshots().size();
  backend.Type("x");
  backend.Press(ExtendedKey(scan::F1));
  backend.Type("Yc");
  UserFileDialog(s.screen, s.user, s.store, s.display);
  EXPECT_EQ(backend.pending(), 0u);

  EXPECT_EQ(PromptRows(Before(0)), (Rows{"Userfile " + dir.DataPath() + "AVG.DAT open.",
                                         "Do you want to Close it (C) or Replace it (R)?", ""}));
  for (size_t k = 1; k <= 3; ++k) EXPECT_EQ(Grid(Before(k)), Grid(Before(0))) << "before key " << k;
  EXPECT_FALSE(s.user.UserFileOpen);
  EXPECT_FALSE(s.user.file.IsOpen());
  EXPECT_EQ(PromptRows(s.screen.model), footer);
  EXPECT_EQ(MarkerPixels(s.screen.model), markers);  // until the plot is next redrawn

  Draw();
  EXPECT_EQ(MarkerPixels(s.screen.model), 0u);
}

TEST_F(Dialog, ReplaceOpensAnotherFile) {
  ShowPlot();
  OpenAvg();
  WriteUserFile("DAYS.DAT", 'D');
  Run("R88\rDDAYS.DAT\r");
  EXPECT_EQ(PromptRows(Before(1)), (Rows{kYearPrompt, "", ""}));
  EXPECT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(s.user.UserFileName, dir.DataPath() + "DAYS.DAT");
  EXPECT_EQ(s.user.AlignmentYear, 88);
  EXPECT_EQ(s.user.Kind, UserFileKind::Daily);
  EXPECT_EQ(PromptRows(s.screen.model), footer);
}

TEST_F(Dialog, ReplaceThenARefusalLeavesNoFileOpen) {
  ShowPlot();
  struct Case {
    const char* name;
    const char* keys;
  };
  for (const Case& c : {Case{"year not included", "r87\rq"}, Case{"name refused", "r89\rwNONE.DAT\rn"}}) {
    SCOPED_TRACE(c.name);
    OpenAvg();
    Run(c.keys);
    EXPECT_FALSE(s.user.UserFileOpen);
    EXPECT_FALSE(s.user.file.IsOpen());
    EXPECT_EQ(PromptRows(s.screen.model), footer);
    Draw();  // the next redraw has no markers
    EXPECT_EQ(MarkerPixels(s.screen.model), 0u);
  }
}

// A name that leads to a device or a FIFO takes the not-found path, with nothing more on the
// screen: the plot above does not scroll.
TEST_F(Dialog, ADeviceOrAFifoIsNotFound) {
  ShowPlot();
  std::filesystem::create_symlink("/dev/zero", dir.path() / "ZERO.DAT");
  ASSERT_EQ(mkfifo((dir.path() / "FIFO.DAT").c_str(), 0600), 0);
  const ScreenModel plot = s.screen.model;
  for (const char* zname : {"ZERO.DAT", "FIFO.DAT"}) {
    const std::string name = zname;
    SCOPED_TRACE(name);
    Run("89\rw" + name + "\rn");
    const ScreenModel& asked = Before(4 + name.size() + 1);  // year, Enter, kind, the name, Enter
    EXPECT_EQ(PromptRows(asked), (Rows{kNameHeading, std::string(kNamePrompt) + " " + name,
                                       "File " + dir.DataPath() + name + " not found.  Want to try again (Y/N)?"}));
    EXPECT_FALSE(s.user.UserFileOpen);
    EXPECT_EQ(PromptRows(s.screen.model), footer);
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(Row(s.screen.model, r), Row(plot, r)) << r;
    const size_t above_prompt = static_cast<size_t>(20 * 14 * 640);
    EXPECT_TRUE(std::equal(plot.pixels.begin(), plot.pixels.begin() + above_prompt, s.screen.model.pixels.begin()));
  }
}

TEST_F(Dialog, EmptyNameWithEmptyDataPathIsNotFoundAndMayBeRetried) {
  ShowPlot();
  // The empty DataPath is the current folder, here the fixture's.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  UseFolder("");
  PlaceCursor(2, 52);
  WriteUserFile("AVG.DAT", 'W');
  const std::string retry_name = dir.DataPath() + "AVG.DAT";  // a host absolute path, taken as typed
  Run("88\rw\rzy" + retry_name + "\r");

  const Rows not_found{kNameHeading, kNamePrompt, "File  not found.  Want to try again (Y/N)?"};
  EXPECT_EQ(PromptRows(Before(5)), not_found);
  EXPECT_EQ(Grid(Before(6)), Grid(Before(5)));                                // "z" is ignored
  EXPECT_EQ(PromptRows(Before(7)), (Rows{kNameHeading, kNamePrompt, ""}));  // Y asks again
  EXPECT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(s.user.UserFileName, retry_name);
  EXPECT_EQ(s.user.AlignmentYear, 88);  // kept through the retry
  EXPECT_EQ(s.user.Kind, UserFileKind::Weekly);
  EXPECT_EQ(PromptRows(s.screen.model), footer);

  // N gives up.
  Run("r88\rw\rN");
  EXPECT_EQ(PromptRows(Before(6)), not_found);
  EXPECT_FALSE(s.user.UserFileOpen);
  EXPECT_EQ(PromptRows(s.screen.model), footer);
  std::filesystem::current_path(before);
}

TEST_F(Dialog, NameOnADriveIsOpenedAndShownWithItsDrive) {
  ShowPlot();
  WriteUserFile("AVG.DAT", 'W');
  env["VELMORANCE_DRIVE_A"] = dir.path().string();
  UseFolder("A:\\");
  PlaceCursor(2, 52);
  Run("89\rwAVG.DAT\r");
  EXPECT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(s.user.UserFileName, "A:\\AVG.DAT");
  EXPECT_GT(MarkerPixels(s.screen.model), 0u);

  Run("c");
  EXPECT_EQ(RowText(Before(0), 21), "Userfile A:\\AVG.DAT open.");

  // A drive that maps nowhere cannot be opened.
  env.erase("VELMORANCE_DRIVE_A");
  Run("89\rwAVG.DAT\rn");
  EXPECT_EQ(RowText(Before(12), 23), "File A:\\AVG.DAT not found.  Want to try again (Y/N)?");
  EXPECT_FALSE(s.user.UserFileOpen);
}

TEST_F(Dialog, NameWithADirectoryButNoDriveGetsTheDataPath) {
  ShowPlot();
  std::filesystem::create_directory(dir.path() / "SUB");
  WriteUserFile("SUB/AVG.DAT", 'W');
  Run("89\rwSUB\\AVG.DAT\r");
  EXPECT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(s.user.UserFileName, dir.DataPath() + "SUB\\AVG.DAT");
}

// The keyboard types é as code page 437's byte 0x82; the host names the file in UTF-8. The name
// typed opens it, in either case, and the messages show it as typed; a DataPath the host named in
// UTF-8 shows its characters in them.
TEST_F(Dialog, ANameTypedPastAsciiOpensTheFileTheHostNamesInUtf8) {
  ShowPlot();
  WriteUserFile("donn\xC3\xA9" "es.txt", 'W');  // données.txt
  for (const std::string typed : {"donn\x82" "es.txt", "DONN\x90" "ES.TXT"}) {
    SCOPED_TRACE(typed);
    Run("89\rw" + typed + "\r");
    EXPECT_TRUE(s.user.UserFileOpen);
    EXPECT_EQ(s.user.UserFileName, dir.DataPath() + HostSpelling(typed));
    EXPECT_EQ(s.user.typed_name, typed);
    EXPECT_GT(MarkerPixels(s.screen.model), 0u);
    Run("c");
    EXPECT_EQ(RowText(Before(0), 21), "Userfile " + dir.DataPath() + typed + " open.");
  }

  // Under a DataPath in UTF-8 (Über/), with its own copy of the data.
  const std::string folder = "\xC3\x9C" "ber";
  std::filesystem::create_directory(dir.path() / folder);
  for (int year : {88, 89}) testing::WriteYearFiles(dir.path() / folder, testing::PlotYear(year, 'N', 52, NoVolume));
  UseFolder(dir.DataPath() + folder + "/");
  PlaceCursor(2, 52);
  Draw();
  WriteUserFile(folder + "/\xC3\xA9t\xC3\xA9.txt", 'W');  // été.txt
  Run("89\rw\x82t\x82.txt\r");
  EXPECT_TRUE(s.user.UserFileOpen);
  const std::string nope = "N";  // the line fits in its row
  Run("r89\rw" + nope + "\rn");
  EXPECT_EQ(RowText(Before(5 + nope.size() + 1), 23),  // replace, year, Enter, kind, the name, Enter
            "File " + dir.DataPath() + "\x9A" "ber/N not found.  Want to try again (Y/N)?");
}

TEST_F(Dialog, AnEmptyFileOpensAndDrawsNoMarker) {
  ShowPlot();
  std::ofstream(dir.path() / "EMPTY.DAT").close();
  Run("89\rwEMPTY.DAT\r");
  EXPECT_TRUE(s.user.UserFileOpen);
  EXPECT_EQ(MarkerPixels(s.screen.model), 0u);
  EXPECT_EQ(PromptRows(s.screen.model), footer);
}

TEST(UserFilePathName, DataPathGoesInFrontUnlessTheNameIsFull) {
  struct Case {
    const char* data_path;
    const char* typed;
    const char* opened;
  };
  const Case cases[] = {
      {"A:\\", "AVG.DAT", "A:\\AVG.DAT"},
      {"", "", ""},
      {"C:\\DATA\\", "", "C:\\DATA\\"},
      {"/data/", "B:AVG.DAT", "B:AVG.DAT"},          // a drive: as typed
      {"A:\\", "/home/u/AVG.DAT", "/home/u/AVG.DAT"},  // a host absolute path: as typed
      {"A:\\", "~/AVG.DAT", "~/AVG.DAT"},
      {"/data/", "SUB\\AVG.DAT", "/data/SUB\\AVG.DAT"},  // a directory without a drive
      {"/data/", "\\AVG.DAT", "/data/\\AVG.DAT"},
      {"/data/", "~AVG.DAT", "/data/~AVG.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserFilePathName(c.data_path, c.typed), c.opened) << c.data_path << " + " << c.typed;
  }
}

}  // namespace
}  // namespace velmorance
