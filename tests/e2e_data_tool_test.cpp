// velmorance-data as a user runs it: info on sound and broken year files, export to CSV and
// import back, usage errors.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "store/datafiles.h"
#include "support/bars_fixture.h"
#include "support/run_command.h"
#include "support/slurp.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::TempDir;
using testing::WriteYearFiles;
using testing::FixtureYear;

// The tests start this program as a separate process and judge it by its exit status, its two
// output streams and the files it leaves. The build has to define VELMORANCE_BIN_DIR, and the tool
// must have been built there before the tests run.
const std::string kTool = std::string(VELMORANCE_BIN_DIR) + "/velmorance-data";

// Replaces the whole file. Binary mode keeps CR LF, NUL and byte-order marks exactly as the test
// spells them. The parent folder must exist, since an ofstream creates none.
void Spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Inside single quotes the shell takes every character as it stands except the quote itself, so a
// quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty string becomes '', which keeps an empty argument an argument; the usage case with an empty
// -o depends on that.
std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A run that has not been decoded as a normal exit keeps the status -1, which no expectation below
// accepts.
struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the tool with the arguments; stdin from /dev/null unless given.
Result RunTool(const std::vector<std::string>& args, const std::string& stdin_file = "/dev/null") {
  // Each run captures into a directory of its own, so the streams of two runs do not mix and the
  // capture files never turn up in a folder whose contents a test compares.
  TempDir capture;
  std::string cmd = ShellQuoted(kTool);
  // Every argument is quoted separately, so blanks, semicolons and empty strings reach the tool as
  // the test wrote them.
  for (const std::string& a : args) cmd += " " + ShellQuoted(a);
  cmd += " <" + ShellQuoted(stdin_file) + " >" + ShellQuoted((capture.path() / "out").string()) + " 2>" +
         ShellQuoted((capture.path() / "err").string());
  const int raw = std::system(cmd.c_str());
  Result r;
  // std::system returns a wait status, which has to be decoded before it can be compared with an
  // exit code. When a signal kills the tool, the shell in between normally exits with 128 plus the
  // signal's number; -1 is left for a shell that did not exit by itself.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(capture.path() / "out");
  r.err = Slurp(capture.path() / "err");
  return r;
}

// The names and bytes of the files in a directory.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // With an error code instead of exceptions, a folder that does not exist gives an empty map. The
  // memory limit test counts on this, as a failed import may leave no folder at all.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // The key is the bare file name in the case found on disk, so folders at different paths can
    // be compared directly and vol83.dja is not the same entry as VOL83.DJA.
    files[it->path().filename().string()] = Slurp(it->path());
  }
  return files;
}

std::map<std::string, std::string> YearFilesOf(const fs::path& dir) {
  std::map<std::string, std::string> files = Files(dir);
  // Drops whatever else lies in the folder, such as the CSV a test put there. The match is on
  // upper case only, so a file renamed to .dja is dropped as well.
  std::erase_if(files, [](const auto& f) { return !f.first.ends_with(".DJA"); });
  return files;
}

// The catalogue as the program builds it.
YearCatalogue ProgramCatalogue(const fs::path& dir) {
  // The slash is added because the path serves as a prefix, as it does for PriceFileName further
  // down.
  return ScanDataPath(dir.string() + "/", HostPaths(ProcessEnvironment()));
}

// Every line gets its line end, the last one too, so more rows can follow without a join.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Append mode creates a file that is not there. The NameNeverLookedFor case uses that to make a
// DJ86.DJA of ten zero bytes, while SizeNoMultiple adds three bytes to an existing file.
void Append(const fs::path& file, size_t bytes, char value = '\0') {
  std::ofstream(file, std::ios::binary | std::ios::app) << std::string(bytes, value);
}

// Overwrites bytes in place, with the offset counted from 0. Opening for both reading and writing
// keeps the rest of the file, where output alone would truncate it; the file must therefore exist
// already.
void Poke(const fs::path& file, size_t offset, const std::string& bytes) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The records of a pair as the program reads them: week w's PriceFile and VolumeFile records.
struct PairRecords {
  // Both vectors are indexed by week, so prices[0] and volumes[0] belong together although the two
  // records have different numbers in their files.
  std::vector<std::string> prices, volumes;  // [w - 1]
};

PairRecords ReadRecords(const fs::path& dir, int year, char layout) {
  const LayoutInfo info = InfoForLayout(layout);
  const std::string prices = Slurp(dir / PriceFileName("", year, layout));
  const std::string volumes = Slurp(dir / VolumeFileName("", year, layout));
  PairRecords r;
  const size_t p = static_cast<size_t>(info.PriceRecordLength), v = static_cast<size_t>(info.VolumeRecordLength);
  // Starts one record in, because record 1 of a PriceFile holds the WeekCount and no week. For
  // three short weeks the file has four records of 140 bytes, and the loop takes those at 140, 280
  // and 420. A partial record at the end is left out, and the stored WeekCount is not consulted.
  for (size_t at = p; at + p <= prices.size(); at += p) r.prices.push_back(prices.substr(at, p));
  // A VolumeFile has no leading record, so week 1 starts at byte 0.
  for (size_t at = 0; at + v <= volumes.size(); at += v) r.volumes.push_back(volumes.substr(at, v));
  return r;
}

// Value k sits at byte 4 * (k - 1), so value 9 starts at byte 32. There is no bounds check: k must
// stay within the singles of the record, 35 prices or 30 volumes in the short layout.
float ValueIn(const std::string& record, int k) {  // value k from 1
  return DecodeSingle(reinterpret_cast<const uint8_t*>(record.data()) + 4 * (k - 1));
}

// ---- Export, then import: the same bytes ----

TEST(DataToolRoundTrip, DemoDataComesBackByteForByte) {
  TempDir work;
  const fs::path csv = work.path() / "all.csv";
  const Result exported = RunTool({"export", VELMORANCE_DEMO_DIR, "-o", csv.string()});
  // Asserted and not just expected, since the import below would otherwise fail for want of its
  // input and hide the real reason.
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "");
  EXPECT_EQ(exported.err, "");
  // -o writes what standard output gets.
  EXPECT_EQ(RunTool({"export", VELMORANCE_DEMO_DIR}).out, Slurp(csv));

  const Result imported = RunTool({"import", csv.string(), (work.path() / "again").string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The demo set has nine pairs, as 1985 counts twice: once in the short layout and once in the
  // long one.
  EXPECT_EQ(Lines(imported.out).size(), 9u) << imported.out;  // one line a pair
  const auto original = YearFilesOf(VELMORANCE_DEMO_DIR);
  // Nine pairs make eighteen files. The demo folder is filtered by YearFilesOf, but the new folder
  // is listed in full by Files, so that a leftover temporary file would make the sizes differ.
  ASSERT_EQ(original.size(), 18u);
  const auto again = Files(work.path() / "again");  // nothing else, no temporary files left
  ASSERT_EQ(again.size(), original.size());
  for (const auto& [name, bytes] : original) {
    ASSERT_TRUE(again.count(name)) << name;
    // Compared as a bool so that a failure prints the file's name and not kilobytes of binary
    // data.
    EXPECT_TRUE(again.at(name) == bytes) << name << " differs";
  }
}

TEST(DataToolRoundTrip, CsvFormOfTheDemoData) {
  const std::vector<std::string> lines = Lines(RunTool({"export", VELMORANCE_DEMO_DIR}).out);
  // Guards the fixed indexes used below when the export failed and printed nothing.
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[0], "date,time,djia,volume");
  // 35 + 52 + 52 + 39 weeks of 5 days of 7 slots, then 13 + 52 + 53 + 52 + 52 of 5 days of 8.
  EXPECT_EQ(lines.size(), 1u + 178 * 35 + 222 * 40);
  // The first week: Monday 1982-05-03 (WeekDate 05-10-82), the opening at 10:00 without volume.
  EXPECT_TRUE(lines[1].starts_with("1982-05-03,10:00,")) << lines[1];
  // The row ends in a comma because the opening has no volume: the fourth field is there but
  // empty.
  EXPECT_TRUE(lines[1].ends_with(",")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("1982-05-03,11:00,")) << lines[2];
  EXPECT_TRUE(lines[7].starts_with("1982-05-03,16:00,")) << lines[7];
  // Memorial Day 1982, a day without trading: its seven rows with empty fields.
  const auto closed = std::find(lines.begin(), lines.end(), "1982-05-31,10:00,,");
  // A closed day is still written out slot by slot. The iterator has to be valid before the
  // seventh row is reached by adding 6 to it.
  ASSERT_NE(closed, lines.end());
  EXPECT_EQ(*(closed + 6), "1982-05-31,16:00,,");
  // From the week of 1985-09-30 on: the opening at 9:30, then 10:00 to 16:00.
  const auto first_long = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.starts_with("1985-09-30,"); });
  // Checked before it is dereferenced and stepped through to the eighth slot.
  ASSERT_NE(first_long, lines.end());
  EXPECT_TRUE(first_long->starts_with("1985-09-30,09:30,")) << *first_long;
  EXPECT_TRUE((first_long + 1)->starts_with("1985-09-30,10:00,"));
  EXPECT_TRUE((first_long + 7)->starts_with("1985-09-30,16:00,"));
  // The real close of Black Monday is the last reading of 1987-10-19.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("1987-10-19,16:00,1738.74,"); }));
  // Only the long pair of 1985.
  const std::vector<std::string> part = Lines(RunTool({"export", "--year", "85N", VELMORANCE_DEMO_DIR}).out);
  // 1985 is the one year with two pairs. The N selects the long one, whose 13 weeks of 5 days and
  // 8 slots give 520 rows after the header.
  EXPECT_EQ(part.size(), 1u + 13 * 40);
  EXPECT_TRUE(part[1].starts_with("1985-09-30,09:30,"));
}

// Values at the edges of what 4 bytes hold come back as the same bytes; NaN comes back as NaN.
TEST(DataToolRoundTrip, EveryKindOfValue) {
  // Works on a fixture that holds awkward singles in week 2 and ordinary values in weeks 1 and 3.
  // The export has to print them so that reading the text gives the same 4 bytes again, and the
  // import has to treat the impossible ones as findings.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> odd = {-0.0f, inf, -inf, std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::max(), 0.1f, 1e-7f, 123456789.0f, -2.5f, nan};
  TempDir data, work;
  // Days and slots count from 1, so the 35 prices of week 2 run through the numbers 8 to 42 and
  // every one of the ten values occurs at least three times. Monday's opening, for example, is 8 %
  // 10, the -2.5, and the slot after it is the NaN.
  auto value = [&](int week, int day, int slot) {
    return week == 2 ? odd[static_cast<size_t>((day * 7 + slot) % odd.size())] : testing::DefaultPrice(week, day, slot);
  };
  WriteYearFiles(data.path(), {.year = 84, .weeks = 3, .price = value, .volume = value});
  const Result exported = RunTool({"export", data.path().string(), "-o", (work.path() / "v.csv").string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string csv = Slurp(work.path() / "v.csv");
  // The commas on both sides make sure a whole field matches: 0.1 must be printed just so, and not
  // as the longer decimal expansion of the single nearest to it.
  for (const char* text : {",-0,", ",inf,", ",-inf,", ",nan,", ",1e-45,", ",3.4028235e+38,", ",0.1,", ",-2.5,"}) {
    EXPECT_NE(csv.find(text), std::string::npos) << text;
  }
  // Infinities, NaN and -2.5 are findings: refused, unless kept.
  const Result refused = RunTool({"import", (work.path() / "v.csv").string(), (work.path() / "out").string()});
  // The values were exported without complaint; it is the import that stops at them, and its
  // message must name the option that lets them through.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--keep-findings imports them"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(work.path() / "out"));
  const Result kept =
      RunTool({"import", "--keep-findings", (work.path() / "v.csv").string(), (work.path() / "out").string()});
  // The same CSV goes in once the option is given, into the folder that the refused run did not
  // create.
  ASSERT_EQ(kept.status, 0) << kept.err;
  for (const char* name : {"DJ84.DJA", "VOL84.DJA"}) {
    const std::string a = Slurp(data.path() / name), b = Slurp(work.path() / "out" / name);
    ASSERT_EQ(a.size(), b.size()) << name;
    // Walks the two files in steps of 4 bytes, the size of a single. Record 1 of the PriceFile and
    // the WeekDates of the VolumeFile are covered by the same loop.
    for (size_t i = 0; i + 4 <= a.size(); i += 4) {
      const float x = DecodeSingle(reinterpret_cast<const uint8_t*>(a.data() + i));
      const float y = DecodeSingle(reinterpret_cast<const uint8_t*>(b.data() + i));
      // The text nan does not say which of the many NaN bit patterns was stored, so only being NaN
      // is required here.
      if (std::isnan(x)) {
        EXPECT_TRUE(std::isnan(y)) << name << " offset " << i;
      } else {
        // Bytes are compared, not floats, because -0 and 0 are equal as floats and a lost sign
        // would go unseen.
        EXPECT_EQ(a.compare(i, 4, b, i, 4), 0) << name << " offset " << i;
      }
    }
  }
}

// ---- Editing the CSV: a day removed, weeks added ----

TEST(DataToolImport, EditedExportIsReadByTheProgram) {
  TempDir work;
  std::vector<std::string> lines = Lines(RunTool({"export", VELMORANCE_DEMO_DIR}).out);
  // The erase and the additions below only mean something if the export delivered its rows.
  ASSERT_GT(lines.size(), 100u);
  // Black Monday removed; a week in January 1990 and one two weeks later added (1990 is a new
  // pair, with the week between them without trading).
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("1987-10-19,"); });
  const char* times[] = {"09:30", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00"};
  // Each text is a date without its last digit. Index 8 is the tens digit of the day: with a 0 the
  // five days are 1 to 5 January, with a 1 they are 15 to 19 January, both from Monday to Friday.
  for (const char* monday_day : {"1990-01-0", "1990-01-1"}) {
    for (int d = 0; d < 5; ++d) {
      const std::string date = monday_day + std::to_string(d + (monday_day[8] == '0' ? 1 : 5));
      for (int s = 0; s < 8; ++s) {
        // Day and slot can be read back from every number: Friday 16:00 has d = 4 and s = 7, which
        // gives the price 2797.25 and the volume 50407. The opening at s = 0 leaves its volume
        // empty, as the import refuses one there.
        lines.push_back(date + "," + times[s] + "," + std::to_string(2750 + d * 10 + s) + ".25," +
                        (s == 0 ? "" : std::to_string(50000 + d * 100 + s)));
      }
    }
  }
  Spit(work.path() / "edited.csv", Joined(lines));
  const fs::path out = work.path() / "edited";
  const Result r = RunTool({"import", (work.path() / "edited.csv").string(), out.string()});
  ASSERT_EQ(r.status, 0) << r.err;

  // The program's catalogue: the demo's pairs, then 1990 with three weeks.
  const YearCatalogue demo = ProgramCatalogue(VELMORANCE_DEMO_DIR);
  const YearCatalogue catalogue = ProgramCatalogue(out);
  // The demo's entries must stay as they were, and 1990 adds exactly one more at the end.
  ASSERT_EQ(catalogue.N(), demo.N() + 1);
  // The catalogue counts its entries from 1. Dates and week counts must match for the demo's
  // pairs, 1987 included, since removing one day does not remove its week.
  for (int i = 1; i <= demo.N(); ++i) {
    EXPECT_EQ(catalogue[i].Year, demo[i].Year);
    EXPECT_EQ(catalogue[i].Weeks, demo[i].Weeks);
    EXPECT_EQ(catalogue[i].FirstDate, demo[i].FirstDate);
    EXPECT_EQ(catalogue[i].LastDate, demo[i].LastDate);
  }
  const YearEntry& added = catalogue[catalogue.N()];
  EXPECT_EQ(added.Year, 90);
  EXPECT_EQ(added.Layout, 'N');
  // Two weeks were added, but the files hold every week between the first and the last, so the
  // week of 8 January counts too.
  EXPECT_EQ(added.Weeks, 3);
  // A WeekDate is the Monday after its week, hence 8 January for the week that starts on 1
  // January.
  EXPECT_EQ(added.FirstDate, "01-08-90");
  EXPECT_EQ(added.LastDate, "01-22-90");

  // The records, read as the program reads them.
  const HostPaths host(ProcessEnvironment());
  const std::string path = out.string() + "/";
  RecordFile prices, volumes;
  // A long price record is 5 days of 8 singles, 160 bytes. A volume record is 5 days of 7 singles,
  // 140 bytes, followed by the 8 characters of the WeekDate.
  ASSERT_TRUE(prices.Open(PriceFileName(path, 90, 'N'), 160, host, nullptr));
  ASSERT_TRUE(volumes.Open(VolumeFileName(path, 90, 'N'), 148, host, nullptr));
  EXPECT_EQ(RecordValue(prices.Read(2), 1), 2750.25f);                // Monday 9:30
  EXPECT_EQ(RecordValue(prices.Read(2), 5 * 8), 2750.25f + 47);       // Friday 16:00
  EXPECT_EQ(RecordValue(volumes.Read(1), 5 * 7), 50000.0f + 407);     // Friday, the hour to 16:00
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(RecordValue(prices.Read(3), k), 0.0f) << k;  // the week between
  // The untraded week still has its date, one week after the first.
  EXPECT_EQ(RecordWeekDate(volumes.Read(2)), "01-15-90");
  EXPECT_EQ(RecordValue(prices.Read(4), 9), 2760.25f);  // Tuesday 1990-01-16, 9:30

  // 1987: week 43 (Monday 1987-10-19) has its Monday without trading, its Tuesday as before.
  RecordFile old_prices, new_prices;
  // The same week is read from the demo's file and from the edited one, so that what the edit
  // changed can be told apart from what it had to keep.
  ASSERT_TRUE(old_prices.Open(PriceFileName(std::string(VELMORANCE_DEMO_DIR) + "/", 87, 'N'), 160, host, nullptr));
  ASSERT_TRUE(new_prices.Open(PriceFileName(path, 87, 'N'), 160, host, nullptr));
  const Record before = old_prices.Read(44), after = new_prices.Read(44);  // two files: both stay valid
  // Monday's eight readings are values 1 to 8 and have become 0, the way a closed slot is stored.
  // The other four days, values 9 to 40, must equal the demo's.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(RecordValue(after, k), 0.0f) << k;
  for (int k = 9; k <= 40; ++k) EXPECT_EQ(RecordValue(after, k), RecordValue(before, k)) << k;
  // A year the edit did not touch comes back byte for byte.
  EXPECT_EQ(Slurp(out / "DJ86N.DJA"), Slurp(fs::path(VELMORANCE_DEMO_DIR) / "DJ86N.DJA"));

  // And the tool finds nothing wrong with them.
  const Result info = RunTool({"info", out.string()});
  // Days without trading are notes and not findings, so the status stays 0 although the report has
  // lines.
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.err.find("DJ87N.DJA: record 44 (week 43): note: Monday 1987-10-19: a day without trading"),
            std::string::npos)
      << info.err;
  EXPECT_NE(info.err.find("DJ90N.DJA: record 3 (week 2): note: Monday 1990-01-08: a day without trading"),
            std::string::npos);
}

// A CSV whose rows come in any order, with CR LF line ends and a byte-order mark, as a
// spreadsheet may save it, gives the same files.
TEST(DataToolImport, RowOrderAndLineEndsDoNotMatter) {
  TempDir work;
  std::vector<std::string> lines = Lines(RunTool({"export", "--year", "83", VELMORANCE_DEMO_DIR}).out);
  ASSERT_GT(lines.size(), 2u);
  // The header stays first; only the rows after it are turned round.
  std::reverse(lines.begin() + 1, lines.end());
  // The three bytes are the UTF-8 byte-order mark. They come right before the header's first
  // letter, so an import that kept them would not recognise the word date.
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& l : lines) text += l + "\r\n";
  Spit(work.path() / "83.csv", text);
  // The year files go into the folder that also holds the CSV, which is why the two are compared
  // by name and the folder is not listed.
  ASSERT_EQ(RunTool({"import", (work.path() / "83.csv").string(), work.path().string()}).status, 0);
  EXPECT_EQ(Slurp(work.path() / "DJ83.DJA"), Slurp(fs::path(VELMORANCE_DEMO_DIR) / "DJ83.DJA"));
  EXPECT_EQ(Slurp(work.path() / "VOL83.DJA"), Slurp(fs::path(VELMORANCE_DEMO_DIR) / "VOL83.DJA"));
}

// Dates and times of the plain import as spreadsheets write them: HH:MM:SS on whole minutes and
// DD.MM.YYYY are read; NN/NN/YYYY, whose order cannot be told, is refused in one line.
TEST(DataToolImportForms, SecondsAndDottedDatesAreReadSlashedDatesRefusedOnce) {
  TempDir work;
  // Both rows fall in one week and differ in form. The second date has to be read with the day
  // first, as 6 March, and its opening has no volume.
  Spit(work.path() / "in.csv", "date,time,djia,volume\n1984-03-05,11:00:00,1160.5,15000\n06.03.1984,10:00:00,1162,\n");
  ASSERT_EQ(RunTool({"import", (work.path() / "in.csv").string(), (work.path() / "a").string()}).status, 0);
  const std::string exported = RunTool({"export", (work.path() / "a").string()}).out;
  EXPECT_NE(exported.find("1984-03-05,11:00,1160.5,15000\n"), std::string::npos) << exported;
  EXPECT_NE(exported.find("1984-03-06,10:00,1162,\n"), std::string::npos) << exported;

  std::string slashed = "date,time,djia,volume\n";
  for (int day = 5; day <= 9; ++day) {
    for (const char* time : {"10:00", "11:00", "12:00"}) slashed += "03/0" + std::to_string(day) + "/1984," + time + ",1,1\n";
  }
  Spit(work.path() / "slashed.csv", slashed);
  const Result r = RunTool({"import", (work.path() / "slashed.csv").string(), (work.path() / "b").string()});
  EXPECT_EQ(r.status, 1);
  const std::string csv = (work.path() / "slashed.csv").string();
  // Compared in full: all rows with the same trouble share one line that quotes the first of them,
  // and the closing line gives their count.
  EXPECT_EQ(r.err, csv + ":2: \"03/05/1984\" is written NN/NN/YYYY, which may put the day or the month first; dates "
                         "are taken as YYYY-MM-DD (or YYYYMMDD, or DD.MM.YYYY) (15 rows, lines 2 to 16)\n"
                         "velmorance-data: 15 rows cannot be placed; nothing written\n");
}

// A dry run says all that an import would, its notes, its refusals and the files it would
// write, and leaves the folder as it was.
TEST(DataToolDryRun, SaysWhatAnImportWouldAndWritesNothing) {
  TempDir work;
  const fs::path out = work.path() / "out";
  // The bar at 9:29 lies one minute before trading starts, so the run has a note to give. The two
  // others open and extend the same session.
  Spit(work.path() / "bars.csv", "timestamp,open,close,volume\n2024-03-04T09:29-05:00,1,1,1\n"
                                 "2024-03-04T09:30-05:00,1,2,1000\n2024-03-04T09:31-05:00,2,3,1000\n");
  const std::string csv = (work.path() / "bars.csv").string();
  const Result r = RunTool({"import", "--bars", "--dry-run", csv, out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole of standard output is compared: the note, the would-be files with their dates, and
  // the closing remark. 4 March 2024 is a Monday, so the WeekDate is 11 March.
  EXPECT_EQ(r.out, csv + ": 1 bar outside the trading hours (9:30 to 16:00 New York time) passed over\n"
                         "would write DJ24N.DJA VOL24N.DJA: 2024, long layout, 1 week, WeekDate 03-11-24 to "
                         "03-11-24\nvelmorance-data: --dry-run: nothing written\n");
  EXPECT_FALSE(fs::exists(out));

  Spit(work.path() / "bad.csv", "date,time,djia,volume\n1984-03-05,10:30,1,\n");
  // A dry run does not soften a refusal: 10:30 is no slot, and the status is 1 as it would be for
  // a real import.
  const Result bad = RunTool({"import", "--dry-run", (work.path() / "bad.csv").string(), out.string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find(":2: 10:30 is no reading"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(out));
}

// ---- Import writes nothing when a row has no place ----

struct BadRow {
  // One unacceptable line together with the text that the tool must give as its reason. The name
  // becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::string row;       // put on line 3, after the header and one good row
  const char* expected;  // in the message of line 3
};

class DataToolBadRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(DataToolBadRow, IsReportedWithItsLineAndNothingIsWritten) {
  TempDir work;
  // The row under test stands between two good rows. The first of them also serves
  // SecondRowForASlot, which repeats its date and time, so a change to this row would have to be
  // made there as well.
  const std::string csv = "date,time,djia,volume\n1984-03-05,11:00,1160.5,15000\n" + GetParam().row + "\n" +
                          "1984-03-06,10:00,1162,\n";
  Spit(work.path() / "in.csv", csv);
  const fs::path out = work.path() / "out";
  const Result r = RunTool({"import", (work.path() / "in.csv").string(), out.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find((work.path() / "in.csv").string() + ":3: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().expected), std::string::npos) << r.err;
  // The good neighbours must not be named: one bad row has to leave the reading of the others
  // alone.
  EXPECT_EQ(r.err.find(":2: "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(":4: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
  // Even the target folder is absent, so the refusal comes before anything is created.
  EXPECT_FALSE(fs::exists(out));
}

// Each reason depends on the rest of its row being good. 1984 is short, so 09:30 has no slot
// there, while 10:30 fails in 1986 although the long layout starts at 9:30. An unquoted 1160,5
// turns four fields into five, and the same text in quotes stays one field and fails as a number.
// Control characters are shown escaped, as the \x0A in QuotedLineBreak.
INSTANTIATE_TEST_SUITE_P(
    Rows, DataToolBadRow,
    ::testing::Values(
        BadRow{"Saturday", "1984-03-10,11:00,1160,15000", "1984-03-10 is a Saturday, not a weekday"},
        BadRow{"NoDate", "1984/03/07,11:00,1160,15000", "\"1984/03/07\" is not a date (YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY)"},
        BadRow{"SlashedDate", "03/07/1984,11:00,1160,15000",
               "\"03/07/1984\" is written NN/NN/YYYY, which may put the day or the month first; dates are taken as "
               "YYYY-MM-DD (or YYYYMMDD, or DD.MM.YYYY)\n"},
        BadRow{"NoSuchDay", "1984-02-30,11:00,1160,15000", "\"1984-02-30\" is no such day (February 1984 has 29 days)"},
        BadRow{"NoSuchMonth", "1984-13-01,11:00,1160,15000", "\"1984-13-01\" is no such month"},
        BadRow{"ShortLayoutAtHalfPastNine", "1984-03-07,09:30,1160,",
               "09:30 is no reading of the short layout of 1984-03-07"},
        BadRow{"LongLayoutAtHalfPastTen", "1986-03-07,10:30,1760,1", "10:30 is no reading of the long layout"},
        BadRow{"NoTime", "1984-03-07,noon,1160,", "\"noon\" is not a time"},
        BadRow{"FiveFields", "1984-03-07,12:00,1.5,160.5,15000", "expected 4 fields (date,time,djia,volume), found 5"},
        BadRow{"DecimalCommaSplitsAField", "1984-03-07,12:00,1160,5,15000",
               "found 5; \"1160,5\" looks like a number with a decimal comma, where this form takes 1160.5"},
        BadRow{"DecimalCommaInQuotes", "1984-03-07,12:00,\"1160,5\",15000",
               "djia \"1160,5\" is not a number: a decimal comma, where this form takes 1160.5"},
        BadRow{"Semicolons", "1984-03-07;12:00;1160.5;15000",
               "found 1: the fields seem to be separated by ';' where this form takes ','"},
        // A quoted field may hold a line break: the row is still the one of line 3.
        BadRow{"QuotedLineBreak", "1984-03-07,\"12:00\n\",1160.5,", "\"12:00\\x0A\" is not a time"},
        BadRow{"PriceNotANumber", "1984-03-07,12:00,abc,15000", "djia \"abc\" is not a number"},
        BadRow{"VolumeNotANumber", "1984-03-07,12:00,1160.5,15k", "volume \"15k\" is not a number"},
        BadRow{"PriceTooLarge", "1984-03-07,12:00,1e39,15000", "djia \"1e39\" is out of the range"},
        BadRow{"OpeningWithVolume", "1984-03-07,10:00,1160.5,15000", "the opening at 10:00 has no volume"},
        BadRow{"SecondRowForASlot", "1984-03-05,11:00,1161,15000", "a second row for 1984-03-05 11:00 (the first is on line 2)"},
        // The week of Monday 1981-12-28 has its Thursday in 1981, which the program does not look for.
        BadRow{"YearBefore1982", "1982-01-01,11:00,875,9000", "lies in a week of 1981"},
        BadRow{"YearAfter2049", "2050-01-04,11:00,10600,90000", "the program looks only for 1982 to 2049"}),
    [](const ::testing::TestParamInfo<BadRow>& info) { return info.param.name; });

TEST(DataToolImport, EveryBadRowIsListedAndABadHeaderStopsAtOnce) {
  TempDir work;
  Spit(work.path() / "two.csv",
       "date,time,djia,volume\n1984-03-10,11:00,1,2\n1984-03-05,11:00,1,2\n\n1984-03-05,09:30,1,2\n");
  Result r = RunTool({"import", (work.path() / "two.csv").string(), work.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("two.csv:2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("two.csv:5: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 rows cannot be placed; nothing written"), std::string::npos) << r.err;
  EXPECT_TRUE(YearFilesOf(work.path()).empty());

  Spit(work.path() / "header.csv", "date,time,price,volume\n1984-03-05,11:00,1,2\n");
  r = RunTool({"import", (work.path() / "header.csv").string(), work.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("header.csv:1: expected the header \"date,time,djia,volume\""), std::string::npos) << r.err;
  EXPECT_TRUE(YearFilesOf(work.path()).empty());

  Spit(work.path() / "empty.csv", "date,time,djia,volume\n");
  r = RunTool({"import", (work.path() / "empty.csv").string(), work.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no rows after the header; nothing written"), std::string::npos) << r.err;
}

TEST(DataToolImport, ReplacesFilesOnlyWithForce) {
  TempDir data, work;
  WriteYearFiles(data.path(), {.year = 83, .weeks = 4});
  // Keeps names and bytes, so the comparisons after each refusal detect a changed, added or
  // missing file alike.
  const auto before = Files(data.path());
  const std::string csv = (work.path() / "83.csv").string();
  ASSERT_EQ(RunTool({"export", "--year", "83", VELMORANCE_DEMO_DIR, "-o", csv}).status, 0);

  // The pair of 1983 is there: nothing is written, not even 1983's partner or a temporary file.
  Result r = RunTool({"import", csv, data.path().string()});
  EXPECT_EQ(r.status, 1);
  // Both files of the pair are named, not only the first one met.
  EXPECT_NE(r.err.find("DJ83.DJA: exists"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("VOL83.DJA: exists"), std::string::npos) << r.err;
  EXPECT_TRUE(Files(data.path()) == before);

  // One file of the pair is enough to refuse, also in another case.
  fs::remove(data.path() / "DJ83.DJA");
  // Leaves one file under a lower-case name. The tool has to see it as the VOL83.DJA it was about
  // to write, or the folder would end up with two volume files for one year.
  fs::rename(data.path() / "VOL83.DJA", data.path() / "vol83.dja");
  const auto lone = Files(data.path());
  r = RunTool({"import", csv, data.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("vol83.dja: exists"), std::string::npos) << r.err;
  EXPECT_TRUE(Files(data.path()) == lone);

  // With --force the files the program would open are replaced.
  r = RunTool({"import", "--force", csv, data.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto after = Files(data.path());
  // Two files and not three: the content went into vol83.dja under the name it had, while the
  // missing price file was created under the usual upper-case name.
  EXPECT_EQ(after.size(), 2u);
  EXPECT_TRUE(after.at("vol83.dja") == Slurp(fs::path(VELMORANCE_DEMO_DIR) / "VOL83.DJA"));
  EXPECT_TRUE(after.at("DJ83.DJA") == Slurp(fs::path(VELMORANCE_DEMO_DIR) / "DJ83.DJA"));
}

TEST(DataToolImport, ReadsStandardInput) {
  TempDir work;
  const std::string csv = (work.path() / "85.csv").string();
  ASSERT_EQ(RunTool({"export", "--year", "85", VELMORANCE_DEMO_DIR, "-o", csv}).status, 0);
  // The dash takes the place of the CSV operand, and the second argument of RunTool connects the
  // file to the process's standard input.
  const Result r = RunTool({"import", "-", work.path().string()}, csv);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(work.path() / "DJ85.DJA"), Slurp(fs::path(VELMORANCE_DEMO_DIR) / "DJ85.DJA"));
}

// ---- A CSV that is not in the form at all ----

struct BadFile {
  // Unlike a BadRow, this is the text of a complete file, for input that fails as a whole.
  const char* name;
  std::string text;
  const char* expected;  // in standard error
};

class DataToolBadFile : public ::testing::TestWithParam<BadFile> {};

// Named as what it is, with nothing written; never counted as rows that cannot be placed.
TEST_P(DataToolBadFile, IsNamedAndNothingIsWritten) {
  TempDir work;
  const std::string csv = (work.path() / "in.csv").string();
  Spit(csv, GetParam().text);
  const fs::path out = work.path() / "out";
  const Result r = RunTool({"import", csv, out.string()});
  EXPECT_EQ(r.status, 1);
  // An expected text that starts with a colon carries a line number and gets the full path put
  // before it, which pins the message to this file. The others are searched for as they stand and
  // begin with the end of the path.
  const std::string expected = std::string(GetParam().expected).starts_with(":") ? csv + GetParam().expected
                                                                                   : GetParam().expected;
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
  // These files fail before rows are judged one by one, so the summary that counts rows must not
  // appear.
  EXPECT_EQ(r.err.find("cannot be placed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing written\n"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

// Both are std::string and not plain literals, so that the table can build its files with +.
const std::string kHeader = "date,time,djia,volume\n";
const std::string kRow = "1984-03-05,11:00,1160.5,15000\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DataToolBadFile,
    ::testing::Values(
        BadFile{"Empty", "", "in.csv: the file is empty; expected the header \"date,time,djia,volume\"; nothing written"},
        BadFile{"ByteOrderMarkAlone", "\xEF\xBB\xBF", "in.csv: the file is empty"},
        BadFile{"BlankLines", "\n \r\n\n", "in.csv: only blank lines; expected the header"},
        BadFile{"HeaderOnly", kHeader, "in.csv: no rows after the header; nothing written"},
        BadFile{"OtherHeader", "date,time,price,volume\n" + kRow,
                ":1: expected the header \"date,time,djia,volume\" (in any case, blanks allowed), found "
                "\"date,time,price,volume\"\nvelmorance-data: "},
        BadFile{"NoHeader", kRow + kRow, ":1: expected the header"},
        BadFile{"SemicolonHeader", "date;time;djia;volume\n1984-03-05;11:00;1160;15000\n",
                ":1: expected the header \"date,time,djia,volume\" (in any case, blanks allowed), found "
                "\"date;time;djia;volume\": the fields seem to be separated by ';' where this form takes ','\n"},
        // Both hints at once, not the second after the first is mended.
        BadFile{"SemicolonsAndDecimalCommas", "date;time;djia;volume\n1984-03-05;11:00;1160,5;15000\n",
                ":1: expected the header \"date,time,djia,volume\" (in any case, blanks allowed), found "
                "\"date;time;djia;volume\": the fields seem to be separated by ';' where this form takes ','; "
                "\"1160,5\" looks like a number with a decimal comma, where this form takes 1160.5\n"},
        BadFile{"StrayQuote", kHeader + kRow + "1984-03-05,12:00,11\"60,15000\n",
                ":3: a quote out of place (a field that holds a quote is written in quotes, the quote doubled)\n"
                "velmorance-data: "},
        BadFile{"QuoteNeverClosed", kHeader + kRow + "1984-03-05,12:00,\"1160\n" + kRow,
                ":3: a quoted field without its closing quote\n"},
        BadFile{"LongField", kHeader + kRow + "1984-03-05,12:00," + std::string(5000, '1') + ",\n" + kRow,
                ":3: a field longer than 4096 bytes\n"},
        BadFile{"LongRecord", kHeader + kRow + std::string(5000, ',') + "\n",
                ":3: a record longer than 4096 bytes\n"},
        // A quoted field over lines counts them: its record starts on line 4.
        BadFile{"LongQuotedFieldAfterALineBreak",
                kHeader + "1984-03-05,\"11:00\n\",1,\n\"" + std::string(3000, '\n') + std::string(3000, 'x') + "\"\n",
                ":4: a field longer than 4096 bytes\n"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// The header in any case and with blanks, CR LF line ends, quoted fields, blanks around them.
TEST(DataToolImport, HeaderInAnyCaseAndQuotedFields) {
  TempDir work;
  const std::string csv = (work.path() / "in.csv").string();
  // Blanks inside a heading are ignored too: DJ IA stands for djia.
  Spit(csv, " Date , TIME,DJ IA,Volume\r\n\"1984-03-05\", 11:00 ,\"1160.5\",\"15000\"\r\n");
  const Result r = RunTool({"import", csv, (work.path() / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "DJ84.DJA VOL84.DJA: 1984, short layout, 1 week, WeekDate 03-12-84 to 03-12-84\n");
  const PairRecords records = ReadRecords(work.path() / "out", 84, ' ');
  ASSERT_EQ(records.prices.size(), 1u);
  // Monday 11:00 is the second reading of the day but its first volume, because the opening at
  // 10:00 has a price slot and no volume slot.
  EXPECT_EQ(ValueIn(records.prices[0], 2), 1160.5f);
  EXPECT_EQ(ValueIn(records.volumes[0], 1), 15000.0f);
}

// Many refused rows: the first 20 listed, then a count; rows of years that are not looked for
// as one line a year, with their count and lines.
TEST(DataToolImport, RefusedRowsAreBounded) {
  TempDir work;
  std::string text = kHeader;
  for (int i = 0; i < 30; ++i) text += "1984-03-10,11:00,1,2\n";          // lines 2..31: a Saturday
  // The days run from Tuesday 4 to Friday 7 January 2050, all weekdays, so the year is the only
  // thing wrong with these rows.
  for (int i = 0; i < 500; ++i) text += "2050-01-0" + std::to_string(4 + i % 4) + ",11:00,1,2\n";  // 32..531
  text += "1981-06-01,11:00,1,2\n1984-03-05,11:00,1,2\n1981-06-02,11:00,1,2\n";  // 532..534
  const std::string csv = (work.path() / "many.csv").string();
  Spit(csv, text);
  const Result r = RunTool({"import", csv, (work.path() / "out").string()});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.err);
  // Twenty rows in full, one line for the ten Saturdays left over, one line for each of the two
  // years, and the total.
  ASSERT_EQ(lines.size(), 20u + 1 + 2 + 1) << r.err;
  EXPECT_EQ(lines[0], csv + ":2: 1984-03-10 is a Saturday, not a weekday");
  EXPECT_EQ(lines[19], csv + ":21: 1984-03-10 is a Saturday, not a weekday");
  EXPECT_EQ(lines[20], csv + ": and 10 more refused rows (the first 20 are listed)");
  // The years are listed in ascending order, so 1981 precedes 2050 although its rows come later in
  // the file.
  EXPECT_EQ(lines[21], csv + ":532: 2 rows (lines 532 to 534) lie in weeks of 1981 (a week belongs to the year of "
                             "its Thursday); the program looks only for 1982 to 2049");
  EXPECT_EQ(lines[22], csv + ":32: 500 rows (lines 32 to 531) lie in weeks of 2050 (a week belongs to the year of "
                             "its Thursday); the program looks only for 1982 to 2049");
  // All refused rows are counted, listed or not: 30 + 500 + 2.
  EXPECT_EQ(lines[23], "velmorance-data: 532 rows cannot be placed; nothing written");
  EXPECT_FALSE(fs::exists(work.path() / "out"));
}

// ---- Bounded memory on any input ----

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC through the macro above. The test of the feature is
// nested because a compiler without __has_feature could not parse it in the same condition.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A run of the tool measured by the kernel: its exit status (-1 for a signal) and its peak
// resident memory.
struct Measured {
  // Keeps -1 if the process could not be started, was not waited for or was ended by a signal.
  int status = -1;
  // Taken from ru_maxrss, which Linux counts in kilobytes; other systems may use another unit.
  long peak_kb = 0;
  std::string err;
};

// Does by hand what RunTool leaves to a shell, because the kernel's memory figure must belong to
// the tool itself and not to a shell around it.
Measured RunMeasured(const std::vector<std::string>& args) {
  TempDir capture;
  const std::string err_file = (capture.path() / "err").string();
  std::vector<char*> argv;
  // argv will hold pointers into these strings, so the vector must be complete, the program's name
  // included, before the first pointer is taken, and must live until execv.
  std::vector<std::string> copies = args;
  copies.insert(copies.begin(), kTool);
  for (std::string& a : copies) argv.push_back(a.data());
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  // Between fork and execv the child only opens files, moves descriptors and starts the tool.
  // Library code that takes locks has no place here, since another thread of the parent could have
  // held one at the fork.
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    execv(kTool.c_str(), argv.data());
    // Reached only if execv failed. _exit leaves at once, without the parent's exit handlers or
    // flushing a copy of its buffered output; 127 is what shells return for a command they cannot
    // start.
    _exit(127);
  }
  Measured m;
  int raw = 0;
  struct rusage usage {};
  // The child's own figures, as getrusage(RUSAGE_CHILDREN) adds them up once it is waited for.
  if (pid > 0 && wait4(pid, &raw, 0, &usage) == pid) {
    // Decoded as in RunTool, but without a shell in between a signal really does give -1 here.
    m.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    m.peak_kb = usage.ru_maxrss;
  }
  m.err = Slurp(err_file);
  return m;
}

// The shell's `ulimit -v KB` before the tool starts.
Result RunLimited(long limit_kb, const std::vector<std::string>& args) {
  TempDir capture;
  // The limit is set in a shell of its own, so the test program itself is not bound by it. exec
  // then puts the tool in the place of that shell, and the limit carries over.
  std::string cmd = "ulimit -v " + std::to_string(limit_kb) + " && exec " + ShellQuoted(kTool);
  for (const std::string& a : args) cmd += " " + ShellQuoted(a);
  cmd += " </dev/null >" + ShellQuoted((capture.path() / "out").string()) + " 2>" +
         ShellQuoted((capture.path() / "err").string());
  // The command is quoted a second time, as it passes through two shells: the one std::system
  // starts, and the inner sh -c, which sets the limit and takes the arguments apart.
  const int raw = std::system(("sh -c " + ShellQuoted(cmd)).c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(capture.path() / "out");
  r.err = Slurp(capture.path() / "err");
  return r;
}

// Whether the tool starts under the limit; a sanitizer's runtime cannot (it maps terabytes of
// address space), which skips the test there and only there.
bool StartsUnder(long limit_kb) { return RunLimited(limit_kb, {"--version"}).status == 0; }

// Describes a file whose second line is far longer than any record the tool accepts. Start and
// fill decide which limit is reached first.
struct LongLine {
  const char* name;
  std::string start;  // of line 2, then the 100 MB of fill
  char fill;
  const char* expected;  // the message of line 2
};

// A 100 MB line after the header.
class DataToolLongLine : public ::testing::TestWithParam<LongLine> {
 protected:
  // Writes the file for every test anew, as each test has its own fixture object and so its own
  // folder.
  void SetUp() override {
    csv_ = (work_.path() / "long.csv").string();
    std::ofstream out(csv_, std::ios::binary);
    out << "date,time,djia,volume\n" << GetParam().start;
    // One block of 1 MB is written a hundred times, so the test never holds the whole line in its
    // own memory.
    const std::string block(1 << 20, GetParam().fill);
    for (int i = 0; i < 100; ++i) out << block;
    // A good row follows the long line. The exact comparison in ExpectRefused shows that the tool
    // stops before it and does not report on it.
    out << "\n1984-03-05,11:00,1160.5,15000\n";
    // A full disk ends the test here instead of showing up later as a wrong message from the tool.
    ASSERT_TRUE(out.good());
  }
  void ExpectRefused(int status, const std::string& err) {
    EXPECT_EQ(status, 1) << err;
    // The whole of standard error is compared, so the message must stay at two lines and must not
    // quote any of the fill.
    EXPECT_EQ(err, csv_ + ":2: " + GetParam().expected + "\nvelmorance-data: " + csv_ +
                       ": cannot be read as CSV; nothing written\n");
    EXPECT_FALSE(fs::exists(work_.path() / "out"));
  }
  TempDir work_;
  std::string csv_;
};

TEST_P(DataToolLongLine, PeakMemoryStaysSmall) {
  const Measured m = RunMeasured({"import", csv_, (work_.path() / "out").string()});
  ExpectRefused(m.status, m.err);
  // A failed measurement leaves 0, which would meet the upper bound below without proving
  // anything.
  EXPECT_GT(m.peak_kb, 0);
  // The bound is 200 MB, twice the size of the line, so keeping a few copies of it in memory would
  // not pass.
  EXPECT_LT(m.peak_kb, 200 * 1024) << "peak resident memory " << m.peak_kb << " KB";
}

TEST_P(DataToolLongLine, EndsUnderAMemoryLimit) {
  constexpr long kLimit = 1500000;  // KB
  // Tried first with --version, so a tool that cannot even start under the limit is not mistaken
  // for one that fails on the long line. Only a sanitizer build may skip; any other build fails
  // the test.
  if (!StartsUnder(kLimit)) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build cannot start under ulimit -v";
    FAIL() << "velmorance-data does not start under ulimit -v " << kLimit;
  }
  const Result r = RunLimited(kLimit, {"import", csv_, (work_.path() / "out").string()});
  ExpectRefused(r.status, r.err);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DataToolLongLine,
    ::testing::Values(LongLine{"Commas", "", ',', "a record longer than 4096 bytes"},
                      LongLine{"OneField", "1984-03-05,11:00,", '1', "a field longer than 4096 bytes"},
                      LongLine{"QuotedLineBreaks", "1984-03-05,11:00,\"", '\n', "a field longer than 4096 bytes"}),
    [](const ::testing::TestParamInfo<LongLine>& info) { return info.param.name; });

// Under any memory limit at which it starts, the tool ends in one of its ways: its work done,
// or one line and exit status 1, and no file half written; never an abort.
TEST(DataToolMemoryLimit, AllocationFailureEndsWithOneMessage) {
  if (!StartsUnder(65536)) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build cannot start under ulimit -v";
    FAIL() << "velmorance-data does not start under ulimit -v 65536";
  }
  // The search must end, because 65536 KB has just been shown to be enough: from 2048 KB that is
  // at most 248 steps of 256 KB.
  long start = 2048;  // the least limit it starts under, to 256 KB
  while (!StartsUnder(start)) start += 256;
  TempDir work;
  const std::string csv = (work.path() / "demo.csv").string();
  // Made without a limit, so that the imports below all have the complete CSV to read.
  ASSERT_EQ(RunTool({"export", VELMORANCE_DEMO_DIR, "-o", csv}).status, 0);
  std::set<int> statuses;
  // Goes through 33 limits, from the lowest at which the tool starts up to 16 MB more. Each import
  // has a folder of its own, so the files counted below come from that one run.
  for (long limit = start; limit <= start + 16 * 1024; limit += 512) {
    const fs::path out = work.path() / ("out-" + std::to_string(limit));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", csv, out.string()}, {"export", VELMORANCE_DEMO_DIR},
          {"info", "--json", VELMORANCE_DEMO_DIR}}) {
      const Result r = RunLimited(limit, args);
      statuses.insert(r.status);
      // An abort would reach this point as another status, usually 134 from the shell, and a crash
      // likewise.
      ASSERT_TRUE(r.status == 0 || r.status == 1) << args[0] << " under " << limit << " KB: " << r.status << "\n" << r.err;
      if (r.status == 1) {
        // Nothing else may stand on standard error: neither the runtime's text about an uncaught
        // exception nor a second message.
        EXPECT_EQ(r.err, "velmorance-data: out of memory\n") << args[0] << " under " << limit << " KB";
      }
    }
    // The import wrote all its files, or none.
    const auto files = Files(out);
    // Eighteen is the whole demo set. Any number between none and all would mean that an import
    // had stopped partway and left its files behind.
    EXPECT_TRUE(files.empty() || files.size() == 18u) << files.size() << " files under " << limit << " KB";
  }
  // Both results must have occurred, or the range of limits did not cross the point where memory
  // becomes too small and the loop has tested only one side.
  EXPECT_TRUE(statuses.count(1)) << "no limit was low enough to fail";
  EXPECT_TRUE(statuses.count(0)) << "no limit was high enough to succeed";
}

// ---- Import refuses what info reports as a finding ----

struct FindingRow {
  // A row whose form is right but whose value cannot be a real reading. That sets it apart from a
  // BadRow, which no option lets through.
  const char* name;
  std::string row;       // put on line 3
  const char* expected;  // in the message of line 3
  int info_findings;     // that info reports once it is kept
};

class DataToolFindingRow : public ::testing::TestWithParam<FindingRow> {};

// Refused, listed with its line, nothing written; with --keep-findings the value is written
// and info reports it.
TEST_P(DataToolFindingRow, IsRefusedUnlessKept) {
  TempDir work;
  const std::string csv = (work.path() / "in.csv").string();
  Spit(csv, "date,time,djia,volume\n1984-03-05,11:00,1160.5,15000\n" + GetParam().row + "\n1984-03-06,10:00,1162,\n");
  const fs::path out = work.path() / "out";
  Result r = RunTool({"import", csv, out.string()});
  EXPECT_EQ(r.status, 1);
  // The line end is part of the text searched for, so the list of complaints has to stop where the
  // case says. For a row with two such values both stand in one message.
  EXPECT_NE(r.err.find(csv + ":3: " + GetParam().expected + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("velmorance-data: 1 row holds a value that info reports as a finding (--keep-findings "
                       "imports it); nothing written\n"),
            std::string::npos)
      << r.err;
  // One line for the row and one for the summary, nothing more.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
  EXPECT_FALSE(fs::exists(out));

  r = RunTool({"import", "--keep-findings", csv, out.string()});
  // The same CSV is accepted once the option is given, and the folder is first created by this
  // run.
  ASSERT_EQ(r.status, 0) << r.err;
  const Result info = RunTool({"info", out.string()});
  // The value was really stored: info finds it in the files and exits with 1, though the import
  // that wrote it returned 0.
  EXPECT_EQ(info.status, 1);
  // The leading colon and blank keep 1 from matching the end of a longer number, and the word has
  // to agree with the count.
  EXPECT_NE(info.out.find(": " + std::to_string(GetParam().info_findings) +
                          (GetParam().info_findings == 1 ? " finding, " : " findings, ")),
            std::string::npos)
      << info.out << info.err;
  EXPECT_NE(info.err.find("not finite or negative"), std::string::npos) << info.err;
}

INSTANTIATE_TEST_SUITE_P(
    Values, DataToolFindingRow,
    ::testing::Values(FindingRow{"NegativeDjia", "1984-03-07,12:00,-1160.5,15000", "djia -1160.5 is negative", 1},
                      FindingRow{"InfiniteDjia", "1984-03-07,12:00,inf,15000", "djia inf is not finite", 1},
                      FindingRow{"NanVolume", "1984-03-07,12:00,1160.5,nan", "volume nan is not finite", 1},
                      // One in the PriceFile, one in the VolumeFile.
                      FindingRow{"Both", "1984-03-07,12:00,-inf,-1", "djia -inf is not finite, volume -1 is negative",
                                 2}),
    [](const ::testing::TestParamInfo<FindingRow>& info) { return info.param.name; });

// ---- Merge and force into year files that are there ----

// Three weeks of 1984 (Mondays 1984-01-02, 01-09 and 01-16) in the folder.
class DataToolMerge : public ::testing::Test {
 protected:
  // Keeps the stored records before any import, so that each test can compare weeks byte for byte
  // afterwards.
  void SetUp() override {
    WriteYearFiles(data_.path(), {.year = 84, .weeks = 3});
    before_ = ReadRecords(data_.path(), 84, ' ');
    ASSERT_EQ(before_.prices.size(), 3u);
  }
  // Puts the header before the rows and the options between the command and its two operands. Each
  // call overwrites the same CSV, so a test may import several times; the rows must bring their
  // own line ends.
  Result Import(const std::string& rows, const std::vector<std::string>& options) {
    const std::string csv = (work_.path() / "in.csv").string();
    Spit(csv, "date,time,djia,volume\n" + rows);
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(csv);
    args.push_back(data_.path().string());
    return RunTool(args);
  }
  TempDir data_, work_;
  PairRecords before_;
};

TEST_F(DataToolMerge, OneWeekAfterThreeLeavesFour) {
  const Result r = Import("1984-01-23,11:00,1200.5,5000\n", {"--merge"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "DJ84.DJA VOL84.DJA: 1984, short layout, 4 weeks, WeekDate 01-09-84 to 01-30-84; merged: 0 readings "
            "replaced, 1 new; no stored reading becomes empty\n");
  const YearCatalogue catalogue = ProgramCatalogue(data_.path());
  // The merge must extend the pair that is there and not add another.
  ASSERT_EQ(catalogue.N(), 1);
  EXPECT_EQ(catalogue[1].Weeks, 4);
  const PairRecords after = ReadRecords(data_.path(), 84, ' ');
  ASSERT_EQ(after.prices.size(), 4u);
  for (size_t w = 0; w < 3; ++w) {
    // Records are compared as raw bytes: the weeks that the CSV does not mention must not even be
    // written in another form.
    EXPECT_TRUE(after.prices[w] == before_.prices[w]) << "week " << w + 1;
    EXPECT_TRUE(after.volumes[w] == before_.volumes[w]) << "week " << w + 1;
  }
  EXPECT_EQ(ValueIn(after.prices[3], 2), 1200.5f);  // Monday 11:00
  EXPECT_EQ(ValueIn(after.volumes[3], 1), 5000.0f);  // Monday, the hour to 11:00
  for (int k = 3; k <= 35; ++k) EXPECT_EQ(ValueIn(after.prices[3], k), 0.0f) << k;
  // The 30 volumes of a short week take 120 bytes, and the WeekDate follows them. The new week
  // starts on Monday 23 January, so its date is the 30th.
  EXPECT_EQ(after.volumes[3].substr(120), "01-30-84");
  EXPECT_EQ(RunTool({"info", data_.path().string()}).status, 0);
}

// A row replaces its reading and its volume and nothing else; an empty field keeps the stored
// value, 0 writes a closed hour.
struct MergedRow {
  const char* row;
  // An unset optional means that the stored value has to survive. That differs from a 0, which is
  // a value to be written.
  std::optional<float> price, volume;  // Tuesday 12:00 and the hour to it after the merge; nullopt: as stored
  const char* summary;
};

TEST_F(DataToolMerge, ARowReplacesItsReadingAndVolumeAlone) {
  const MergedRow cases[] = {
      {"1984-01-10,12:00,1300,7000", 1300.0f, 7000.0f, "merged: 1 reading replaced, 0 new; no stored reading becomes empty"},
      {"1984-01-10,12:00,1300,", 1300.0f, std::nullopt, "merged: 1 reading replaced, 0 new;"},
      {"1984-01-10,12:00,,7000", std::nullopt, 7000.0f, "merged: 0 readings replaced, 0 new;"},
      {"1984-01-10,12:00,0,0", 0.0f, 0.0f,
       "merged: 0 readings replaced, 0 new; 1 stored reading becomes empty (1984-01-10 12:00)"},
  };
  // Holds the files as the fixture wrote them, to be put back before each case.
  const auto files = Files(data_.path());
  for (const MergedRow& c : cases) {
    SCOPED_TRACE(c.row);
    // Restores the files first, so each row is merged into the same stored weeks and no case sees
    // the changes of the one before.
    for (const auto& [name, bytes] : files) Spit(data_.path() / name, bytes);
    const Result r = Import(std::string(c.row) + "\n", {"--merge"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 weeks, WeekDate 01-09-84 to 01-23-84; " + std::string(c.summary)), std::string::npos)
        << r.out;
    const PairRecords after = ReadRecords(data_.path(), 84, ' ');
    ASSERT_EQ(after.prices.size(), 3u);
    EXPECT_TRUE(after.prices[0] == before_.prices[0] && after.prices[2] == before_.prices[2]);
    EXPECT_TRUE(after.volumes[0] == before_.volumes[0] && after.volumes[2] == before_.volumes[2]);
    for (int k = 1; k <= 35; ++k) {
      const float stored = ValueIn(before_.prices[1], k);
      // Tuesday follows Monday's 7 readings and 12:00 is the third slot of the day, which makes
      // value 10. All other readings must be as stored.
      EXPECT_EQ(ValueIn(after.prices[1], k), k == 7 + 3 ? c.price.value_or(stored) : stored) << k;
    }
    for (int k = 1; k <= 30; ++k) {
      const float stored = ValueIn(before_.volumes[1], k);
      // The same hour is value 8 among the volumes: 6 for Monday, then the second hour of Tuesday,
      // as the volumes start with the hour to 11:00.
      EXPECT_EQ(ValueIn(after.volumes[1], k), k == 6 + 2 ? c.volume.value_or(stored) : stored) << k;
    }
    EXPECT_EQ(after.volumes[1].substr(120), before_.volumes[1].substr(120));  // the WeekDate
  }
}

// Weeks between the old ones and the CSV's are weeks without trading; a year that is not there
// is written as by a plain import.
TEST_F(DataToolMerge, GapsAreClosedWeeksAndNewYearsAreWritten) {
  // 14 February is in the week of Monday the 13th, which is week 7 when 2 January starts week 1.
  // Weeks 4, 5 and 6 lie between and have to be made up. The row of 1986 belongs to a pair that
  // does not exist yet.
  const Result r = Import("1984-02-14,11:00,1250,6000\n1986-03-04,10:00,1700,6000\n", {"--merge"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("DJ84.DJA VOL84.DJA: 1984, short layout, 7 weeks, WeekDate 01-09-84 to 02-20-84; merged: 0 "
                       "readings replaced, 1 new;"),
            std::string::npos)
      << r.out;
  // The text ends right after the dates, without a merged: part, since there was nothing stored to
  // merge with.
  EXPECT_NE(r.out.find("DJ86N.DJA VOL86N.DJA: 1986, long layout, 1 week, WeekDate 03-10-86 to 03-10-86\n"),
            std::string::npos)
      << r.out;
  const PairRecords after = ReadRecords(data_.path(), 84, ' ');
  ASSERT_EQ(after.prices.size(), 7u);
  // Indexes 3 to 5 are the weeks 4 to 6. Such a week is a price record of 140 zero bytes.
  for (size_t w = 3; w < 6; ++w) EXPECT_EQ(after.prices[w], std::string(140, '\0')) << w;
  EXPECT_EQ(ValueIn(after.prices[6], 7 + 2), 1250.0f);
}

// Without --merge or --force nothing is written; files the program does not read as a pair,
// or whose weeks have no dates, are not merged into.
TEST_F(DataToolMerge, RefusesWhatItCannotKeep) {
  const auto files = Files(data_.path());
  Result r = Import("1984-01-23,11:00,1200.5,5000\n", {});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("DJ84.DJA: exists"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--merge puts the CSV's weeks into the files that are there"), std::string::npos) << r.err;
  EXPECT_TRUE(Files(data_.path()) == files);

  // Record 2 of the VolumeFile starts at byte 128 and its WeekDate 120 bytes further on. Two
  // letters over its month make 01-16-84 into xx-16-84.
  Poke(data_.path() / "VOL84.DJA", 128 + 120, "xx");  // week 2's WeekDate
  const auto poked = Files(data_.path());
  r = Import("1984-01-23,11:00,1200.5,5000\n", {"--merge"});
  EXPECT_EQ(r.status, 1);
  // A merge places weeks by their dates, so one unreadable date refuses the whole merge, even
  // though the CSV's own week is a different one.
  EXPECT_NE(r.err.find("VOL84.DJA: record 2 (week 2): WeekDate \"xx-16-84\" cannot be read (MM-DD-YY): --merge needs "
                       "the date of every week; nothing written"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(Files(data_.path()) == poked);

  // Leaves the VolumeFile without its partner. The merge has to refuse and must not build a new
  // pair around the lone file.
  fs::remove(data_.path() / "DJ84.DJA");
  const auto lone = Files(data_.path());
  r = Import("1984-01-23,11:00,1200.5,5000\n", {"--merge"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("VOL84.DJA: not part of a pair that the program reads"), std::string::npos) << r.err;
  EXPECT_TRUE(Files(data_.path()) == lone);

  r = Import("1984-01-23,11:00,1200.5,5000\n", {"--merge", "--force"});
  // Status 2 marks a wrong command line, where the refusals above, which depend on the files, end
  // with 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--merge and --force do not go together"), std::string::npos) << r.err;
}

// --force says how many of the old weeks the new files no longer hold.
TEST_F(DataToolMerge, ForceSaysWhatIsLost) {
  // The CSV holds only the second of the three stored weeks, so replacing the pair loses the first
  // and the third. Such a loss is told but does not stop the run.
  Result r = Import("1984-01-10,12:00,1300,7000\n", {"--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "DJ84.DJA VOL84.DJA: 1984, short layout, 1 week, WeekDate 01-16-84 to 01-16-84; replaced; the new files "
            "no longer hold 2 of the old 3 weeks (--merge keeps them)\n");
  EXPECT_EQ(ReadRecords(data_.path(), 84, ' ').prices.size(), 1u);
  // The same import again: the pair now holds just that one week, so this time nothing is lost.
  r = Import("1984-01-10,12:00,1300,7000\n", {"--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("; replaced; the new files hold every week of the old ones\n"), std::string::npos) << r.out;
}

// ---- Import of intraday bars ----

struct BarsCase {
  // The same bars written in one of the forms that the import understands. The options carry the
  // time zone for forms whose times do not state one.
  const char* name;
  testing::BarsForm form;
  std::vector<std::string> options;  // after --bars
};

// Prints the name alone in GoogleTest's messages, as the form and the options say little there.
void PrintTo(const BarsCase& c, std::ostream* os) { *os << c.name; }

class DataToolBars : public ::testing::TestWithParam<BarsCase> {};

// Two weeks of one-minute bars of March 2024 (across the change to daylight time, a closed
// Wednesday, a half day on Friday the 15th to 13:00) in each form: export then gives, for
// every slot of the ten days, the reading and the volume that the bars sum to (worked out by
// the fixture on its own), the closed hours and the closed day empty.
TEST_P(DataToolBars, ImportThenExportGivesEverySlotOfTheBars) {
  TempDir work;
  // The bars are generated from a fixed seed, so every form gets the same ones and a failure can
  // be repeated.
  const std::vector<testing::Bar> bars = testing::MinuteBars(testing::TwoWeeksOfMarch2024(), 20240304);
  const std::map<testing::Day, testing::ExpectedDay> expected = testing::ExpectedReadings(bars);
  const fs::path csv = work.path() / "bars.csv";
  Spit(csv, testing::BarsCsv(GetParam().form, bars));
  const fs::path out = work.path() / "out";
  std::vector<std::string> args = {"import", "--bars"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  // The operands go last, after the options of the form.
  args.insert(args.end(), {csv.string(), out.string()});
  const Result imported = RunTool(args);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_NE(imported.out.find(csv.string() + ": "), std::string::npos) << "the bars outside the hours are noted";
  EXPECT_NE(imported.out.find("DJ24N.DJA VOL24N.DJA: 2024, long layout, 2 weeks, WeekDate 03-11-24 to 03-18-24\n"),
            std::string::npos)
      << imported.out;

  const Result exported = RunTool({"export", "--year", "24", out.string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::vector<std::string> lines = Lines(exported.out);
  ASSERT_EQ(lines.size(), 1u + 10 * 8) << exported.out;  // ten weekdays of eight slots
  const char* times[8] = {"09:30", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00"};
  // This index follows the export's rows, one for every slot of every weekday, while the loop goes
  // through the calendar. A weekend is skipped without moving it, as the export has no rows for
  // one.
  size_t at = 1;
  for (testing::Day d = testing::TwoWeeksOfMarch2024().first; d <= testing::TwoWeeksOfMarch2024().last;
       d += std::chrono::days{1}) {
    if (testing::WeekdayOf(d) > 5) continue;
    const auto day = expected.find(d);
    for (int s = 0; s < 8; ++s, ++at) {
      SCOPED_TRACE(lines[at]);
      std::vector<std::string> f;
      std::stringstream row(lines[at]);
      for (std::string field; std::getline(row, field, ',');) f.push_back(field);
      // getline yields no field after a final comma, so a row that ends in an empty volume comes
      // out as three fields. Resizing brings the missing one back as an empty string.
      f.resize(4);
      EXPECT_EQ(f[0], testing::DayText(d));
      EXPECT_EQ(f[1], times[s]);
      // A day without bars is not in the map at all and counts as closed in every slot.
      const std::optional<float> reading = day == expected.end() ? std::nullopt : day->second.readings[s];
      if (reading) {
        EXPECT_EQ(std::strtof(f[2].c_str(), nullptr), *reading);
      } else {
        EXPECT_EQ(f[2], "") << "a closed hour";
      }
      // The opening has no volume, so the volume of slot s is at s - 1. An empty field stands for
      // 0.
      if (s > 0) {
        const float volume = day == expected.end() ? 0.0f : day->second.volumes[s - 1];
        EXPECT_EQ(f[3].empty() ? 0.0f : std::strtof(f[3].c_str(), nullptr), volume);
      }
    }
  }
  // The closed Wednesday and the half day's afternoon: no bars, empty rows.
  EXPECT_EQ(expected.count(testing::Day{std::chrono::year{2024} / 3 / 6}), 0u);
  const testing::ExpectedDay& friday = expected.at(testing::Day{std::chrono::year{2024} / 3 / 15});
  EXPECT_TRUE(friday.readings[4].has_value());
  EXPECT_FALSE(friday.readings[5].has_value());
  EXPECT_FALSE(friday.readings[7].has_value());
  // After the header come nine weekdays of eight rows, and 14:00 is the sixth slot of the tenth
  // day.
  EXPECT_EQ(Lines(exported.out)[1 + 9 * 8 + 5], "2024-03-15,14:00,,");

  // The program finds the pair: 2024 on the year list, beside a pair of 2023.
  WriteYearFiles(out, {.year = 123, .layout = 'N', .weeks = 3});
  const YearCatalogue catalogue = ProgramCatalogue(out);
  ASSERT_EQ(catalogue.N(), 2);
  // Years are counted from 1900, so 2024 is 124. It must come after 2023, the pair just added to
  // the folder.
  EXPECT_EQ(catalogue[2].Year, 124);
  EXPECT_EQ(catalogue[2].FirstDate, "03-11-24");
  TempDir shots;
  Spit(shots.path() / "keys", " 2{Enter} Lx");
  // Runs the program itself on the folder from a file of keys and has it save its screens. The
  // error stream is joined to the output, so the text shown on failure says why the screens are
  // missing.
  const std::string printed = testing::Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --dir " +
                                          ShellQuoted(out.string()) + " --keys-file " +
                                          ShellQuoted((shots.path() / "keys").string()) + " --out " +
                                          ShellQuoted((shots.path() / "shots").string()) + " 2>&1");
  bool listed = false;
  for (const auto& [name, text] : Files(shots.path() / "shots")) {
    // One text screen has to hold both years in their order. The line start and the blanks around
    // the numbers keep other figures on the screen from matching.
    listed = listed || (name.ends_with(".txt") && text.find("\n   1  2023 ") != std::string::npos &&
                        text.find("\n   2  2024 ") != std::string::npos);
  }
  EXPECT_TRUE(listed) << printed;
}

// London shows why the zone's rules are needed and not a fixed difference. New York went to
// daylight time on 10 March 2024 and London only on the 31st, so the 9:30 opening is at 14:30
// London time in the first week of the bars and at 13:30 in the second.
INSTANTIATE_TEST_SUITE_P(
    Forms, DataToolBars,
    ::testing::Values(BarsCase{"Offsets", testing::BarsForm::kOffsets, {}},
                      BarsCase{"ZuluCapitalised", testing::BarsForm::kZulu, {}},
                      BarsCase{"DatetimeAdjClose", testing::BarsForm::kDatetimeAdjClose, {}},
                      BarsCase{"DateAndTimeInNewYork", testing::BarsForm::kDateAndTime, {"--tz", "America/New_York"}},
                      BarsCase{"DateAndTimeInLondon", testing::BarsForm::kLondonDateAndTime, {"--tz", "Europe/London"}}),
    [](const ::testing::TestParamInfo<BarsCase>& info) { return info.param.name; });

// What cannot be placed is listed by line and nothing is written, as for the plain CSV; the
// options of bars go only with --bars.
TEST(DataToolBarsRefusal, NothingIsWrittenAndTheOptionsGoWithBars) {
  TempDir work;
  const fs::path csv = work.path() / "bars.csv";
  Spit(csv, "timestamp,open,high,low,close,volume\n2024-03-04T09:30:00-05:00,1,1,1,2,100\n"
            "2024-03-04T09:31:00-05:00,2,2,2,x,100\n2050-01-04T10:00:00-05:00,1,1,1,1,1\n"
            "2024-03-04T09:32:00-05:00,2,2,2,3,100\n");
  const fs::path out = work.path() / "out";
  const Result r = RunTool({"import", "--bars", csv.string(), out.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, csv.string() + ":3: close \"x\" is not a number\n" + csv.string() +
                       ":4: 1 row (line 4) lies in a week of 2050 (a week belongs to the year of its Thursday); the "
                       "program looks only for 1982 to 2049\n"
                       "velmorance-data: 2 rows cannot be placed; nothing written\n");
  EXPECT_FALSE(fs::exists(out));

  // These options have no meaning for the plain CSV. The message names the option without its
  // value: the part before the equals sign, or the whole text if there is none.
  for (const char* option : {"--tz=UTC", "--bar-end"}) {
    const Result usage = RunTool({"import", option, csv.string(), out.string()});
    EXPECT_EQ(usage.status, 2) << option;
    EXPECT_TRUE(usage.err.starts_with("velmorance-data: " + std::string(option).substr(0, std::string(option).find('=')) +
                                      " goes with --bars\n"))
        << usage.err;
  }
  const Result zone = RunTool({"import", "--bars", "--tz", "Mars/Olympus", csv.string(), out.string()});
  // A zone that cannot be found ends with 1 and not with 2, and the message has to repeat the name
  // as given.
  EXPECT_EQ(zone.status, 1);
  EXPECT_NE(zone.err.find("Mars/Olympus"), std::string::npos) << zone.err;
  EXPECT_FALSE(fs::exists(out));
}

// A file without a volume column: volume 0 and a note saying so, on standard output.
TEST(DataToolBarsRefusal, NoVolumeColumnIsNotedOnStandardOutput) {
  TempDir work;
  const fs::path csv = work.path() / "bars.csv";
  // The reading at 9:30 is the open of the first bar, 100. The one at 10:00 is the close of the
  // last bar before it, 102, as there are no bars after 9:31.
  Spit(csv, "datetime,open,close\n2024-03-04 09:30:00-05:00,100,101\n2024-03-04 09:31:00-05:00,101,102\n");
  const Result r = RunTool({"import", "--bars", csv.string(), (work.path() / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with(csv.string() + ": no volume column: every volume is 0\n")) << r.out;
  const std::vector<std::string> lines = Lines(RunTool({"export", (work.path() / "out").string()}).out);
  // Makes sure that the two rows looked at below exist.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "2024-03-04,09:30,100,");
  EXPECT_EQ(lines[2], "2024-03-04,10:00,102,");
}

// ---- Merges that keep what they do not replace ----

// Every row of an export by its date and time: the djia and volume fields.
std::map<std::string, std::pair<std::string, std::string>> RowsOf(const std::string& csv) {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  for (const std::string& line : Lines(csv)) {
    const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
    if (c == std::string::npos) continue;
    // The key is everything before the second comma, date and time together, as in
    // 1987-10-19,16:00. The header has the same commas and becomes an entry too, which does no
    // harm when two exports are compared.
    rows[line.substr(0, b)] = {line.substr(b + 1, c - b - 1), line.substr(c + 1)};
  }
  return rows;
}

// The manual page's example: a corrections.csv of one row changes that one reading; an empty
// volume field keeps the stored volume.
TEST(DataToolMergeRows, OneCorrectionChangesOneReading) {
  TempDir work;
  const fs::path data = work.path() / "djia";
  // Works on a copy, because the merge changes the files in place and the demo set is shared by
  // the other tests.
  fs::copy(VELMORANCE_DEMO_DIR, data);
  const auto before = RowsOf(RunTool({"export", data.string()}).out);
  Spit(work.path() / "corrections.csv", "date,time,djia,volume\n1987-10-19,16:00,1738.75,\n");
  const Result r = RunTool({"import", "--merge", (work.path() / "corrections.csv").string(), data.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
  EXPECT_TRUE(r.out.starts_with("DJ87N.DJA VOL87N.DJA: 1987, long layout, ")) << r.out;
  EXPECT_TRUE(r.out.ends_with("; merged: 1 reading replaced, 0 new; no stored reading becomes empty\n")) << r.out;
  auto after = RowsOf(RunTool({"export", data.string()}).out);
  // The correction belongs to a slot that exists already, so the number of rows must not change.
  ASSERT_EQ(after.size(), before.size());
  const auto corrected = after.find("1987-10-19,16:00");
  ASSERT_NE(corrected, after.end());
  EXPECT_EQ(before.at("1987-10-19,16:00").first, "1738.74");
  EXPECT_EQ(corrected->second.first, "1738.75");
  // With the old price put back, the two exports must be equal in every row. This one comparison
  // covers all the other readings and also the volume of the corrected row.
  corrected->second.first = "1738.74";
  EXPECT_TRUE(after == before) << "another reading or a volume changed";
}

// Every slot of every expected day as export writes it.
void ExpectDays(const std::map<testing::Day, testing::ExpectedDay>& expected, const std::string& csv) {
  // Looks only at the days in the map; rows of other days in the export are not judged. A closed
  // hour is empty in the CSV and unset in the expectation, and both are taken as 0 for the
  // comparison.
  const auto rows = RowsOf(csv);
  const char* times[8] = {"09:30", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00"};
  for (const auto& [day, want] : expected) {
    for (int s = 0; s < 8; ++s) {
      const std::string key = testing::DayText(day) + "," + times[s];
      const auto row = rows.find(key);
      ASSERT_NE(row, rows.end()) << key;
      const float price = row->second.first.empty() ? 0.0f : std::strtof(row->second.first.c_str(), nullptr);
      EXPECT_EQ(price, want.readings[s].value_or(0.0f)) << key;
      if (s > 0) {
        const float volume = row->second.second.empty() ? 0.0f : std::strtof(row->second.second.c_str(), nullptr);
        EXPECT_EQ(volume, want.volumes[s - 1]) << key;
      }
    }
  }
}

// What one imported file covers: its first and last day, the days without trading, and for a half
// day the minute of the day at which it closes, so 13 * 60 is 13:00.
struct BarsFile {
  testing::Day first, last;
  std::set<testing::Day> closed;
  std::map<testing::Day, int> closes_at;
};

struct MergeSequence {
  const char* name;
  std::vector<BarsFile> files;  // imported one after another, each with --merge
  const char* last_summary;     // in the last import's output
};

void PrintTo(const MergeSequence& c, std::ostream* os) { *os << c.name; }

class DataToolMergeBars : public ::testing::TestWithParam<MergeSequence> {};

// Files of bars merged one after another keep every day each holds; a day that a later file
// holds is that file's whole, and the summary names the stored readings that become empty.
TEST_P(DataToolMergeBars, KeepsEveryDayOfEachFile) {
  TempDir work;
  const fs::path data = work.path() / "data";
  std::map<testing::Day, testing::ExpectedDay> expected;
  Result r;
  uint64_t seed = 7;
  for (const BarsFile& file : GetParam().files) {
    testing::BarsCalendar calendar;
    calendar.first = file.first;
    calendar.last = file.last;
    calendar.closed = file.closed;
    calendar.closes_at = file.closes_at;
    calendar.extended = 10;
    const std::vector<testing::Bar> bars = testing::MinuteBars(calendar, seed++);
    // A later file replaces the whole entry of a day and not single slots. After a half day, the
    // afternoon of the earlier file must be gone, and the expectation says so in the same way.
    for (const auto& [day, readings] : testing::ExpectedReadings(bars)) expected[day] = readings;
    // The seed has already moved on for this file, so each file has other prices and a name of its
    // own.
    const fs::path csv = work.path() / ("bars" + std::to_string(seed) + ".csv");
    Spit(csv, testing::BarsCsv(testing::BarsForm::kOffsets, bars));
    // --merge is given from the first file on, when the folder does not exist yet; the import then
    // simply writes new files.
    r = RunTool({"import", "--bars", "--merge", csv.string(), data.string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // r still holds the result of the last import, the only one whose summary is compared.
  EXPECT_NE(r.out.find(GetParam().last_summary), std::string::npos) << r.out;
  ExpectDays(expected, RunTool({"export", data.string()}).out);
  EXPECT_EQ(RunTool({"info", data.string()}).status, 0);
}

using Ymd = std::chrono::year_month_day;
// Does not check the date: a day past the end of its month would silently become one of the next
// month, so the table has to use real dates.
constexpr testing::Day D(int y, unsigned m, unsigned d) {
  return testing::Day{Ymd{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}}};
}

// The counts follow from 8 slots a day. 1 to 9 February has seven weekdays, hence 56 new readings,
// and so has 2 to 10 January. A half day over a whole day replaces the 5 readings from 9:30 to
// 13:00 and empties the 3 after them.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DataToolMergeBars,
    ::testing::Values(
        // Monday 29 January to Friday 2 February is one week.
        MergeSequence{"JanuaryThenFebruary",
                      {{D(2024, 1, 22), D(2024, 1, 31), {}, {}}, {D(2024, 2, 1), D(2024, 2, 9), {}, {}}},
                      "merged: 0 readings replaced, 56 new; no stored reading becomes empty"},
        MergeSequence{"DailyDownloads",
                      {{D(2024, 3, 4), D(2024, 3, 4), {}, {}},
                       {D(2024, 3, 5), D(2024, 3, 5), {}, {}},
                       {D(2024, 3, 6), D(2024, 3, 6), {}, {}},
                       {D(2024, 3, 7), D(2024, 3, 7), {}, {}},
                       {D(2024, 3, 8), D(2024, 3, 8), {}, {}}},
                      "1 week, WeekDate 03-11-24 to 03-11-24; merged: 0 readings replaced, 8 new;"},
        // The week of Monday 30 December belongs to 2025, the year of its Thursday.
        MergeSequence{"YearEndThenJanuary",
                      {{D(2024, 12, 16), D(2024, 12, 31), {D(2024, 12, 25)}, {{D(2024, 12, 24), 13 * 60}}},
                       {D(2025, 1, 2), D(2025, 1, 10), {}, {}}},
                      "DJ25N.DJA VOL25N.DJA: 2025, long layout, 2 weeks, WeekDate 01-06-25 to 01-13-25; merged: 0 "
                      "readings replaced, 56 new;"},
        // A half day over a whole day: its afternoon becomes closed, and the summary says so.
        MergeSequence{"HalfDayOverAWholeDay",
                      {{D(2024, 3, 4), D(2024, 3, 8), {}, {}}, {D(2024, 3, 5), D(2024, 3, 5), {}, {{D(2024, 3, 5), 13 * 60}}}},
                      "merged: 5 readings replaced, 0 new; 3 stored readings become empty (2024-03-05 14:00 15:00 "
                      "16:00)"}),
    [](const ::testing::TestParamInfo<MergeSequence>& info) { return info.param.name; });

// ---- Import of daily files ----

// A daily file goes in with --daily: the opening and the close, the day's volume on the close's
// row, the other hours empty; the close at 13:00 on an early close, unless --no-early-close.
// With --merge it fills only the days that hold no readings yet: bars' days stay whole.
TEST(DataToolDaily, OpeningAndCloseAndMergedAfterBars) {
  TempDir work;
  const fs::path daily = work.path() / "daily.csv", data = work.path() / "data";
  std::string csv = "Date,Open,High,Low,Close,Adj Close,Volume\n";
  for (int d = 4; d <= 29; ++d) {
    const testing::Day day = D(2024, 11, static_cast<unsigned>(d));
    if (testing::WeekdayOf(day) > 5 || d == 28) continue;  // weekends and Thanksgiving
    // Every figure carries its day: the 5th opens at 42005.5, closes at 42105.25 and has 300005005
    // shares. High, low and adjusted close are all 1, so a price taken from a wrong column would
    // stand out.
    csv += testing::DayText(day) + "," + std::to_string(42000 + d) + ".5,1,1," + std::to_string(42100 + d) +
           ".25,1," + std::to_string(300000000 + d * 1001) + "\n";
  }
  Spit(daily, csv);
  Result r = RunTool({"import", "--daily", daily.string(), data.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, daily.string() + ": 1 early close, the close at 13:00: 2024-11-29\n"
                   "DJ24N.DJA VOL24N.DJA: 2024, long layout, 4 weeks, WeekDate 11-11-24 to 12-02-24\n");
  auto rows = RowsOf(RunTool({"export", data.string()}).out);
  const std::pair<std::string, std::string> empty{"", ""};
  EXPECT_EQ(rows.at("2024-11-05,09:30"), (std::pair<std::string, std::string>{"42005.5", ""}));
  for (const char* t : {"10:00", "11:00", "12:00", "13:00", "14:00", "15:00"}) {
    EXPECT_EQ(rows.at(std::string("2024-11-05,") + t), empty) << t;
  }
  // The volume in thousands of shares, rounded once to the stored value.
  EXPECT_EQ(rows.at("2024-11-05,16:00").first, "42105.25");
  // Compared as singles, since a value of this size is stored in steps of 1/32: 300005.005 becomes
  // 300005 exactly, and both sides have to be rounded the same way.
  EXPECT_EQ(testing::FloatOf(rows.at("2024-11-05,16:00").second), testing::FloatOf("300005.005"));
  EXPECT_EQ(rows.at("2024-11-29,13:00").first, "42129.25");
  EXPECT_EQ(testing::FloatOf(rows.at("2024-11-29,13:00").second), testing::FloatOf("300029.029"));
  EXPECT_EQ(rows.at("2024-11-29,16:00"), empty);
  EXPECT_EQ(rows.at("2024-11-28,16:00"), empty);

  r = RunTool({"import", "--daily", "--force", "--no-early-close", "2024-11-29", daily.string(), data.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // One line, for the pair alone: with the day named as a whole one, the note about the early
  // close is gone.
  EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
  rows = RowsOf(RunTool({"export", data.string()}).out);
  EXPECT_EQ(rows.at("2024-11-29,16:00").first, "42129.25");
  EXPECT_EQ(rows.at("2024-11-29,13:00"), empty);

  // Bars of 11 to 15 November first, then the daily file merged: 4 November and from the 18th
  // from the daily file, the bars' week as the bars give it.
  fs::remove_all(data);
  // Covers only the second of the daily file's four weeks, so the merge meets both days that hold
  // readings and days that hold none.
  testing::BarsCalendar calendar;
  calendar.first = D(2024, 11, 11);
  calendar.last = D(2024, 11, 15);
  const std::vector<testing::Bar> bars = testing::MinuteBars(calendar, 3);
  Spit(work.path() / "bars.csv", testing::BarsCsv(testing::BarsForm::kOffsets, bars));
  ASSERT_EQ(RunTool({"import", "--bars", (work.path() / "bars.csv").string(), data.string()}).status, 0);
  r = RunTool({"import", "--daily", "--merge", daily.string(), data.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The daily file has 19 days. Five of them are in the bars' week and stay as they are; the other
  // 14 add an opening and a close each, which makes 28.
  EXPECT_NE(r.out.find("; merged: 0 readings replaced, 28 new; no stored reading becomes empty; 5 days of the file "
                       "kept as stored (they hold readings)\n"),
            std::string::npos)
      << r.out;
  const std::string exported = RunTool({"export", data.string()}).out;
  // Every slot of the bars' week must still be the bars' own, the hours included that a daily file
  // would leave empty.
  ExpectDays(testing::ExpectedReadings(bars), exported);
  rows = RowsOf(exported);
  EXPECT_EQ(rows.at("2024-11-08,16:00").first, "42108.25");
  EXPECT_EQ(rows.at("2024-11-18,09:30").first, "42018.5");
}

// A daily history of 1990 to 2024 in one file: a pair for each year (the week of Monday 30
// December 2024 belongs to 2025), every weekday of 2008 with its opening and its close.
TEST(DataToolDaily, ThirtyFiveYearsInOneFile) {
  TempDir work;
  const fs::path daily = work.path() / "daily.csv", data = work.path() / "data";
  std::string csv = "Date,Open,High,Low,Close,Adj Close,Volume\n";
  // Takes every weekday, holidays too, so each year has all its days and the counts below follow
  // from the calendar.
  for (testing::Day d = D(1990, 1, 2); d <= D(2024, 12, 31); d += std::chrono::days{1}) {
    if (testing::WeekdayOf(d) <= 5) csv += testing::DayText(d) + ",2700.5,2720,2690,2710.25,2710.25,150000000\n";
  }
  Spit(daily, csv);
  const Result r = RunTool({"import", "--daily", daily.string(), data.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 36u) << r.out;  // the note of the early closes from 2013 on, then the pairs
  EXPECT_TRUE(lines[1].starts_with("DJ90N.DJA VOL90N.DJA: 1990, long layout, 52 weeks")) << lines[1];
  EXPECT_TRUE(lines[36].starts_with("DJ25N.DJA VOL25N.DJA: 2025, long layout, 1 week")) << lines[36];
  EXPECT_EQ(RunTool({"info", data.string()}).status, 0);
  const auto rows = RowsOf(RunTool({"export", "--year", "08", data.string()}).out);
  int days = 0;
  // 2008 runs from Monday 31 December 2007, whose Thursday is 3 January, to Friday 26 December.
  // The week after it has its Thursday in 2009 and belongs there. No day of 2008 is an early close
  // by rule, so each close is at 16:00.
  for (testing::Day d = D(2007, 12, 31); d <= D(2008, 12, 26); d += std::chrono::days{1}) {
    if (testing::WeekdayOf(d) > 5) continue;
    ++days;
    EXPECT_EQ(rows.at(testing::DayText(d) + ",09:30").first, "2700.5") << testing::DayText(d);
    EXPECT_EQ(rows.at(testing::DayText(d) + ",16:00"), (std::pair<std::string, std::string>{"2710.25", "150000"}))
        << testing::DayText(d);
  }
  // Makes sure the loop did go through all 52 weeks and its expectations were not skipped.
  EXPECT_EQ(days, 52 * 5);
}

// Each import reads only its own form, and says which one a file of another form wants.
TEST(DataToolDaily, TheOtherFormsSayWhichImportReadsThem) {
  TempDir work;
  const fs::path daily = work.path() / "daily.csv", bars = work.path() / "bars.csv";
  Spit(daily, "Date,Open,High,Low,Close,Adj Close,Volume\n2024-03-04,1,1,1,2,2,100\n");
  Spit(bars, "Datetime,Open,Close,Volume\n2024-03-04 09:30:00-05:00,1,2,100\n");
  const fs::path out = work.path() / "out";
  // A command line that picks the wrong import for its file, and the part of the message that must
  // point to the right one.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"import", daily.string(), out.string()}, "; it looks like a daily file (one row a day): import --daily reads it\n"},
      {{"import", bars.string(), out.string()}, "; it looks like intraday bars: import --bars reads them\n"},
      {{"import", "--bars", daily.string(), out.string()},
       "velmorance-data: " + daily.string() + ": holds one row a day, not intraday bars; import --daily reads it; "
       "nothing written\n"},
      {{"import", "--daily", bars.string(), out.string()},
       "velmorance-data: " + bars.string() + ": holds intraday bars, not one row a day; import --bars reads them; "
       "nothing written\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // All four cases share one folder name, which works because each of them must leave it
    // uncreated.
    EXPECT_FALSE(fs::exists(out));
  }
}

// ---- Export of a week whose WeekDate cannot be read ----

TEST(DataToolExport, UnreadableWeekDateTakesThePreviousWeekPlusSeven) {
  TempDir data;
  // Only week 3 gets a date that cannot be read; its neighbours keep the fixture's dates. The
  // export can then count on from week 2, whose WeekDate is 01-16-84, and arrives at 01-23-84.
  WriteYearFiles(data.path(), {.year = 84, .weeks = 4, .date = [](int w) {
                                 return w == 3 ? std::string("xx-yy-zz") : testing::DefaultDate(84, w);
                               }});
  const Result r = RunTool({"export", data.path().string()});
  // The export still succeeds: the repaired date is a warning on standard error and leaves the
  // status at 0.
  EXPECT_EQ(r.status, 0) << r.err;
  // Week 1 of the fixture is the week of Monday 1984-01-02, so week 3 is that of 1984-01-16.
  EXPECT_NE(r.err.find("VOL84.DJA: record 3 (week 3): warning: WeekDate \"xx-yy-zz\" cannot be read; taken as "
                       "01-23-84"),
            std::string::npos)
      << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 4 * 35);
  // Two weeks of 35 rows follow the header, so week 3 starts at index 71. Week 4 must agree with
  // its own stored date and not be shifted by the repair.
  EXPECT_TRUE(lines[1 + 2 * 35].starts_with("1984-01-16,10:00,")) << lines[1 + 2 * 35];
  EXPECT_TRUE(lines[1 + 3 * 35].starts_with("1984-01-23,10:00,")) << lines[1 + 3 * 35];
}

TEST(DataToolExport, FailuresExitWithOne) {
  TempDir empty;
  // The folder exists but holds no year files, which is told apart from the folder that does not
  // exist, at the end of this test.
  Result r = RunTool({"export", empty.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the program finds no pair of year files"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  r = RunTool({"export", "--year", "90", VELMORANCE_DEMO_DIR});
  EXPECT_EQ(r.status, 1);
  // The message names both files that were looked for. 1990 has only the long layout, so their
  // names end in N although the option gave plain 90.
  EXPECT_NE(r.err.find("no pair DJ90N.DJA / VOL90N.DJA"), std::string::npos) << r.err;
  r = RunTool({"export", (empty.path() / "nowhere").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("nowhere: No such file or directory"), std::string::npos) << r.err;
}

// ---- info ----

TEST(DataToolInfo, DemoDataPasses) {
  const Result r = RunTool({"info", VELMORANCE_DEMO_DIR});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("      4  1985  short      39  \"01-07-85\"      \"09-30-85\"     DJ85.DJA VOL85.DJA\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("      5  1985  long       13  \"10-07-85\""), std::string::npos) << r.out;
  // The 400 weeks are the 178 short and 222 long ones of the demo set. Notes are counted but do
  // not affect the status.
  EXPECT_TRUE(r.out.ends_with("9 pairs, 400 weeks: 0 findings, 61 notes\n")) << r.out;
  // The notes are the demo's days without trading: Independence Day 1985, for one.
  EXPECT_NE(r.err.find("DJ85.DJA: record 28 (week 27): note: Thursday 1985-07-04: a day without trading\n"),
            std::string::npos)
      << r.err;
  // Record 28 of a PriceFile is week 27: said once, after the remarks.
  EXPECT_TRUE(r.err.ends_with("\n(record numbers count from 1 in each file: a PriceFile's record 1 holds its WeekCount, "
                              "so its record N + 1 holds week N; a VolumeFile's record N holds week N)\n"))
      << r.err;

  const Result json = RunTool({"info", "--json", VELMORANCE_DEMO_DIR});
  EXPECT_EQ(json.status, 0);
  // With --json the notes go into the document on standard output, so nothing is left for standard
  // error.
  EXPECT_EQ(json.err, "");
  EXPECT_NE(json.out.find("{\"entry\": 5, \"year\": 1985, \"year_number\": 85, \"layout\": \"long\", \"weeks\": 13, "
                          "\"first_date\": \"10-07-85\", \"last_date\": \"12-30-85\", \"price_file\": "
                          "\"DJ85N.DJA\", \"volume_file\": \"VOL85N.DJA\"}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"findings\": [],"), std::string::npos);
  EXPECT_NE(json.out.find("\"summary\": {\"pairs\": 9, \"weeks\": 400, \"findings\": 0, \"notes\": 61}"),
            std::string::npos);
}

// A broken fixture: one year pair written by the test, then changed.
struct Fault {
  // Starts from a pair that the fixture writes, perhaps with odd values or counts of its own,
  // which the optional change then alters on disk. The findings are those of the whole folder, so
  // a pair that drops out may add one for the empty catalogue.
  const char* name;
  FixtureYear pair;
  std::function<void(const fs::path& dir)> change;  // after writing, may be empty
  std::vector<std::string> expected;  // each on its own line of the report
  int findings;                       // in the summary line; the exit status is 1 when above 0
};

// The fixture's usual WeekDate for a week of 1983, used by the cases that alter one date and keep
// the rest.
std::string Weekly(int w) { return testing::DefaultDate(83, w); }

const float kNan = std::numeric_limits<float>::quiet_NaN();

class DataToolFault : public ::testing::TestWithParam<Fault> {};

TEST_P(DataToolFault, IsReported) {
  const Fault& fault = GetParam();
  TempDir data;
  WriteYearFiles(data.path(), fault.pair);
  // An empty std::function would throw when called, so the cases without a change are skipped
  // here.
  if (fault.change) fault.change(data.path());
  const Result r = RunTool({"info", data.path().string()});
  EXPECT_EQ(r.status, fault.findings > 0 ? 1 : 0) << r.out << r.err;
  const std::vector<std::string> lines = Lines(r.err);
  for (const std::string& e : fault.expected) {
    // Each expected text must be a complete line of the report, with the folder in front. Further
    // lines are allowed here; the count in the summary is what keeps unexpected findings out.
    const std::string line = data.path().string() + "/" + e;
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "missing: " << line << "\nin:\n" << r.err;
  }
  EXPECT_NE(r.out.find(" weeks: " + std::to_string(fault.findings) + (fault.findings == 1 ? " finding," : " findings,")),
            std::string::npos)
      << r.out << r.err;
  const Result json = RunTool({"info", "--json", data.path().string()});
  // Both forms of the report must agree on the status and on the count.
  EXPECT_EQ(json.status, r.status);
  EXPECT_NE(json.out.find("\"findings\": " + std::to_string(fault.findings) + ","), std::string::npos) << json.out;
}

// Day and slot are numbered from 1. In a short price record slot 5 is 14:00, while in the volumes
// slot 1 is already the hour to 11:00. A PriceFile needs one record more than it has weeks, so a
// WeekCount of 7 asks for 8 records there and for 7 in the VolumeFile. Three added bytes make the
// five volume records 5 * 128 + 3 = 643 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DataToolFault,
    ::testing::Values(
        Fault{"Sound", {.year = 83, .weeks = 5}, {}, {}, 0},
        Fault{"PriceFileAlone", {.year = 87, .layout = 'N', .weeks = 5},
              [](const fs::path& d) { fs::remove(d / "VOL87N.DJA"); },
              {"DJ87N.DJA: has no partner VOL87N.DJA: the program leaves 1987 out"}, 2},  // and the empty catalogue
        Fault{"VolumeFileAlone", {.year = 85, .weeks = 5},
              [](const fs::path& d) { fs::remove(d / "DJ85.DJA"); },
              {"VOL85.DJA: has no partner DJ85.DJA: the program leaves 1985 (short layout) out"}, 2},
        Fault{"WeekCountBeyondTheRecords", {.year = 83, .weeks = 5, .week_count = 7},
              {},
              {"DJ83.DJA: WeekCount 7 needs 8 records, the file holds 6 (the weeks past its end read as zero)",
               "VOL83.DJA: WeekCount 7 needs 7 records, the file holds 5 (the weeks past its end read as zero)"},
              2},
        Fault{"VolumeFileShort", {.year = 83, .weeks = 5, .volume_records = 3},
              {},
              {"VOL83.DJA: WeekCount 5 needs 5 records, the file holds 3 (the weeks past its end read as zero)"}, 1},
        Fault{"SizeNoMultiple", {.year = 83, .weeks = 5},
              [](const fs::path& d) { Append(d / "VOL83.DJA", 3); },
              {"VOL83.DJA: size 643 bytes is not a multiple of the record length 128 (5 whole records and 3 bytes)",
               "VOL83.DJA: 1 record past week 5 (WeekCount): the program never reads them"},
              2},
        Fault{"RecordsPastWeekCount", {.year = 83, .weeks = 5, .week_count = 3},
              {},
              {"DJ83.DJA: 2 records past week 3 (WeekCount): the program never reads them",
               "VOL83.DJA: 2 records past week 3 (WeekCount): the program never reads them"},
              2},
        Fault{"WeekCountZero", {.year = 83, .weeks = 2, .week_count = 0},
              {},
              {"DJ83.DJA: record 1: WeekCount is 0: without a week 1 the program leaves 1983 out"}, 2},
        Fault{"WeekDateUnreadable",
              {.year = 83, .weeks = 5, .date = [](int w) { return w == 4 ? std::string("04-3l-83") : Weekly(w); }},
              {},
              {"VOL83.DJA: record 4 (week 4): WeekDate \"04-3l-83\" cannot be read (MM-DD-YY)"}, 1},
        Fault{"WeekDateEmpty",
              {.year = 83, .weeks = 5, .date = [](int w) { return w == 2 ? std::string() : Weekly(w); }},
              {},
              {"VOL83.DJA: record 2 (week 2): WeekDate \"\\0\\0\\0\\0\\0\\0\\0\\0\" cannot be read (MM-DD-YY)"}, 1},
        // Weeks 1..5 of the fixture have the WeekDates 01-10-83 .. 02-07-83; week 3 skips a week.
        Fault{"WeekDateSkipsAWeek",
              {.year = 83, .weeks = 5, .date = [](int w) { return Weekly(w >= 3 ? w + 1 : w); }},
              {},
              {"VOL83.DJA: record 3 (week 3): WeekDate \"01-31-83\" is 14 days after week 2's 01-17-83, not 7"}, 1},
        Fault{"WeekDateNoMonday",
              {.year = 83, .weeks = 3, .date = [](int w) { return w == 3 ? std::string("01-25-83") : Weekly(w); }},
              {},
              {"VOL83.DJA: record 3 (week 3): WeekDate \"01-25-83\" is a Tuesday; a WeekDate is the Monday after its "
               "week",
               "VOL83.DJA: record 3 (week 3): WeekDate \"01-25-83\" is 8 days after week 2's 01-17-83, not 7"},
              2},
        Fault{"PriceNotFinite",
              {.year = 83, .weeks = 5,
               .price = [](int w, int d, int s) { return w == 3 && d == 2 && s >= 5 ? kNan : testing::DefaultPrice(w, d, s); }},
              {},
              {"DJ83.DJA: record 4 (week 3): 3 values not finite or negative, the first Tuesday 14:00: nan"}, 1},
        Fault{"VolumeNegative",
              {.year = 86, .layout = 'N', .weeks = 5,
               .volume = [](int w, int d, int s) { return w == 5 && d == 5 && s == 7 ? -1.5f : testing::DefaultVolume(w, d, s); }},
              {},
              {"VOL86N.DJA: record 5 (week 5): 1 value not finite or negative, the first Friday, the hour to 16:00: "
               "-1.5"},
              1},
        Fault{"VolumeInfinite",
              {.year = 83, .weeks = 2,
               .volume = [](int w, int d, int s) {
                 // Slot 1 of the volumes is Monday's hour from the opening to 11:00, as the report
                 // names it.
                 return w == 1 && d == 1 && s == 1 ? -std::numeric_limits<float>::infinity() : testing::DefaultVolume(w, d, s);
               }},
              {},
              {"VOL83.DJA: record 1 (week 1): 1 value not finite or negative, the first Monday, the hour to 11:00: -inf"},
              1},
        // Notes only: the exit status stays 0.
        Fault{"DayAndHoursWithoutTrading",
              {.year = 83, .weeks = 2,
               .price = [](int w, int d, int s) { return w == 2 && (d == 3 || (d == 4 && s == 7)) ? 0.0f : testing::DefaultPrice(w, d, s); },
               .volume = [](int w, int d, int s) { return w == 2 && (d == 3 || (d == 4 && s >= 5)) ? 0.0f : testing::DefaultVolume(w, d, s); }},
              {},
              {"DJ83.DJA: record 3 (week 2): note: Wednesday 1983-01-12: a day without trading",
               "DJ83.DJA: record 3 (week 2): note: Thursday 1983-01-13: no trading at 16:00",
               "VOL83.DJA: record 2 (week 2): note: Thursday 1983-01-13: no trading in the hours to 15:00 16:00"},
              0},
        // Readings to 13:00 and none after: named as a half day, its afternoon not listed hour by hour.
        Fault{"HalfDay",
              {.year = 83, .weeks = 2,
               .price = [](int w, int d, int s) {
                 // Thursday and Friday of week 2 lose their readings from 14:00 on, and Friday
                 // also the one at 11:00. That gap in the morning has to be reported separately
                 // and must not keep Friday from being recognised as a half day.
                 return w == 2 && d >= 4 && (s >= 5 || (d == 5 && s == 2)) ? 0.0f : testing::DefaultPrice(w, d, s);
               },
               .volume = [](int w, int d, int s) {
                 // Volume slot 4 is the hour to 14:00, so Thursday has no volume after 13:00.
                 // Friday's volumes stay as the fixture makes them.
                 return w == 2 && d == 4 && s >= 4 ? 0.0f : testing::DefaultVolume(w, d, s);
               }},
              {},
              {"DJ83.DJA: record 3 (week 2): note: Thursday 1983-01-13: looks like a half day: readings to 13:00, none after",
               "DJ83.DJA: record 3 (week 2): note: Friday 1983-01-14: looks like a half day: readings to 13:00, none after",
               "DJ83.DJA: record 3 (week 2): note: Friday 1983-01-14: no trading at 11:00"},
              0},
        Fault{"BytesAfterWeekCount", {.year = 83, .weeks = 2},
              [](const fs::path& d) { Poke(d / "DJ83.DJA", 100, "x"); },
              {"DJ83.DJA: record 1: note: bytes after the WeekCount are not all zero (the first at offset 100); the "
               "program does not read them"},
              0},
        Fault{"NameNeverLookedFor", {.year = 83, .weeks = 2},
              [](const fs::path& d) { Append(d / "DJ86.DJA", 10); },
              {"DJ86.DJA: note: the program never looks for this name (short layout names for 1982 to 1985, long "
               "layout names, with N, for 1985 to 2049)"},
              0}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST(DataToolInfo, EmptyDirectoryIsAFinding) {
  TempDir empty;
  const Result r = RunTool({"info", empty.path().string()});
  // info fails on a folder without pairs although no single file is wrong: the empty catalogue is
  // itself the one finding.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("(empty: the program would ask for another directory)"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(": no pair of year files that the program looks for"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.ends_with("0 pairs, 0 weeks: 1 finding, 0 notes\n")) << r.out;
}

// ---- Usage ----

struct Usage {
  // Arguments that are wrong in themselves, so the files and folders they name need not exist.
  const char* name;
  std::vector<std::string> args;
  const char* expected;  // in the message
};

class DataToolUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(DataToolUsage, ExitsWithTwo) {
  const Result r = RunTool(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.err;
  // The usage text after a mistake goes to standard error, so a redirected output gets nothing;
  // when --help asks for it, it goes to standard output.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().expected), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: velmorance-data"), std::string::npos) << r.err;
}

// The year cases separate three mistakes: four digits, a year before 1982, and 84N, a layout that
// starts only in 1985. --bar is the beginning of two options and so is refused, not guessed. With
// --early-close a bad day in the list is already reported as a usage error, before the CSV is
// opened.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DataToolUsage,
    ::testing::Values(Usage{"NoCommand", {}, "a command is needed"},
                      Usage{"UnknownCommand", {"check", "."}, "no command check"},
                      Usage{"InfoWithoutDirectory", {"info"}, "info takes one directory"},
                      Usage{"InfoWithTwoDirectories", {"info", ".", ".."}, "info takes one directory, no more"},
                      Usage{"InfoWithForce", {"info", "--force", "."}, "info takes no option --force"},
                      Usage{"JsonWithAValue", {"info", "--json=yes", "."}, "--json takes no value"},
                      Usage{"ExportLongLayoutBefore1985", {"export", "--year", "84N", "."}, "DJ84N.DJA is never looked for"},
                      Usage{"ExportFourDigitYear", {"export", "--year", "1987", "."}, "--year takes the two digits"},
                      Usage{"ExportYearNotLookedFor", {"export", "--year=81", "."}, "not 81"},
                      Usage{"ExportYearWithoutValue", {"export", ".", "--year"}, "--year needs a value"},
                      Usage{"ExportOutputEmpty", {"export", "-o", "", "."}, "-o needs a file name"},
                      Usage{"ImportOneOperand", {"import", "x.csv"}, "import takes a CSV file and a directory"},
                      Usage{"ImportJson", {"import", "--json", "x.csv", "."}, "import takes no option --json"},
                      Usage{"UnknownOption", {"export", "--bogus", "."}, "export takes no option --bogus"},
                      Usage{"SharedAbbreviation", {"import", "--bar", "x.csv", "."},
                            "--bar is short for more than one option: --bars or --bar-end"},
                      Usage{"BarsAndDaily", {"import", "--bars", "--daily", "x.csv", "."},
                            "--bars and --daily do not go together"},
                      Usage{"EarlyCloseWithoutDaily", {"import", "--early-close", "2002-07-05", "x.csv", "."},
                            "--early-close goes with --bars or --daily"},
                      Usage{"EarlyCloseNoDay", {"import", "--daily", "--early-close=2002-07-05,07/05/2002", "x.csv", "."},
                            "--early-close: \"07/05/2002\" is written NN/NN/YYYY"}),
    [](const ::testing::TestParamInfo<Usage>& info) { return info.param.name; });

TEST(DataToolUsage, HelpAndVersion) {
  Result r = RunTool({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("usage: velmorance-data info [--json] DIR\n")) << r.out;
  // After a command --help gives the same text as alone, and the operands that export would need
  // are not asked for.
  EXPECT_EQ(RunTool({"export", "--help"}).out, r.out);
  r = RunTool({"--version"});
  EXPECT_EQ(r.status, 0);
  // VELMORANCE_VERSION has to be a string literal, as the compiler joins it with the texts on
  // either side.
  EXPECT_EQ(r.out, "velmorance-data " VELMORANCE_VERSION "\n");
}

}  // namespace
}  // namespace velmorance
