// The demo data set written by velmorance-demo at build time, read back with a decoder of its
// own and held against the real daily closes it was made from.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/slurp.h"

namespace {

namespace fs = std::filesystem;
namespace chr = std::chrono;
using chr::sys_days;
using velmorance::Slurp;
using Days = chr::days;

// Reads pairs of binary price and volume files and checks their contents against a CSV of daily
// closes. kPairs states which weeks each pair must hold, and Load puts a pair into YearFiles,
// whose accessors turn week, day and slot into byte offsets. Closes() parses the CSV once into a
// map that the tests share, and a weekday absent from it must be zero in every slot. Most tests
// read kDemoDir, which must be filled before they run, while those built on GeneratorRun start the
// generator themselves in a temporary directory.
const fs::path kDemoDir = VELMORANCE_DEMO_DIR;
const fs::path kGenerator = fs::path(VELMORANCE_BIN_DIR) / "velmorance-demo";
const fs::path kCsv =
    fs::path(__FILE__).parent_path().parent_path() / "data" / "djia-daily-close-1980-1989.csv";

sys_days Date(int y, unsigned m, unsigned d) { return chr::year{y} / m / d; }
int YearOf(sys_days d) { return int(chr::year_month_day{d}.year()); }

// Gives MM-DD-YY, the eight characters that end a weekly volume record, so 1987-10-26 becomes
// "10-26-87".
std::string WeekDateOf(sys_days d) {
  const chr::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", unsigned(ymd.month()), unsigned(ymd.day()),
                int(ymd.year()) % 100);
  return text;
}

// The real closes, keyed by day, each with the close of the trading day before it.
struct Close {
  // The previous close is 0 for the first row of the CSV, which has no day before it.
  double close;
  double previous;
};
const std::map<sys_days, Close>& Closes() {
  static const std::map<sys_days, Close> closes = [] {
    std::map<sys_days, Close> m;
    std::istringstream in(Slurp(kCsv));
    std::string line;
    std::getline(in, line);  // header
    double previous = 0;
    while (std::getline(in, line)) {
      int y = 0;
      unsigned mo = 0, d = 0;
      double c = 0;
      // A row that does not yield all four fields is skipped, and text after the close is ignored.
      // The row count expected in DemoPlan would show a skipped row or a repeated day.
      if (std::sscanf(line.c_str(), "%d-%u-%u,%lf", &y, &mo, &d, &c) != 4) continue;
      m[Date(y, mo, d)] = {c, previous};
      previous = c;
    }
    return m;
  }();
  return closes;
}

// One pair of year files, decoded by the record rules of the two layouts.
struct YearFiles {
  std::string price, volume;
  int pricesPerDay, volumesPerDay;

  // Five days of 4-byte floats make 20 bytes per slot: 140 bytes a week with 7 prices a day, 160
  // with 8.
  size_t PriceLen() const { return 20 * pricesPerDay; }
  // The 8 bytes added are the date text at the end of each week, giving 128 bytes with 6 volumes a
  // day and 148 with 7.
  size_t VolumeLen() const { return 20 * volumesPerDay + 8; }
  static float F32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // Puts the bytes together low byte first, whatever the byte order of the host: 00 00 80 3F
    // gives 0x3F800000, which is 1.0f. The cast to uint8_t keeps a negative char from spreading
    // its sign into the higher bytes.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return std::bit_cast<float>(v);
  }
  int WeekCount() const { return int16_t(uint8_t(price[0]) | (uint8_t(price[1]) << 8)); }
  float Price(int week, int day, int slot) const {  // day 0 Monday, slot 0 the opening value
    // Weeks count from 1, and the header takes up a whole record of its own, so week 1 starts at
    // PriceLen() and no 1 is subtracted.
    return F32(price, week * PriceLen() + 4 * (day * pricesPerDay + slot));
  }
  float Volume(int week, int day, int slot) const {
    // The volume file has no header record, so week 1 starts at offset 0, unlike in the price
    // file.
    return F32(volume, (week - 1) * VolumeLen() + 4 * (day * volumesPerDay + slot));
  }
  // The date fills the last 8 bytes of the week's record: for week 1 of the short layout, bytes
  // 120 to 127.
  std::string WeekDate(int week) const { return volume.substr(week * VolumeLen() - 8, 8); }
};

struct PairCase {
  const char* price;
  const char* volume;
  // Selects 8 prices and 7 volumes a day instead of 7 and 6. Either way there is one price more
  // than volumes, because slot 0 holds the opening value.
  bool longLayout;
  int year;
  // May fall in the year before, as the first week of 1985 starts on 1984-12-31.
  sys_days firstMonday;
  int weeks;  // one per Thursday of the year, from the first week of the data set on
};

// The order matters: DemoPlan expects each pair to start where the one before it ends, and the
// ten-week average joins the weeks in this order. 1982-05-03 plus 35 weeks is 1983-01-03, the
// start of the next pair.
const PairCase kPairs[] = {
    {"DJ82.DJA", "VOL82.DJA", false, 1982, Date(1982, 5, 3), 35},
    {"DJ83.DJA", "VOL83.DJA", false, 1983, Date(1983, 1, 3), 52},
    {"DJ84.DJA", "VOL84.DJA", false, 1984, Date(1984, 1, 2), 52},
    {"DJ85.DJA", "VOL85.DJA", false, 1985, Date(1984, 12, 31), 39},
    {"DJ85N.DJA", "VOL85N.DJA", true, 1985, Date(1985, 9, 30), 13},
    {"DJ86N.DJA", "VOL86N.DJA", true, 1986, Date(1985, 12, 30), 52},
    {"DJ87N.DJA", "VOL87N.DJA", true, 1987, Date(1986, 12, 29), 53},
    {"DJ88N.DJA", "VOL88N.DJA", true, 1988, Date(1988, 1, 4), 52},
    {"DJ89N.DJA", "VOL89N.DJA", true, 1989, Date(1989, 1, 2), 52},
};

// GoogleTest finds this overload by the argument's type and shows the file name for a parameter
// instead of its raw bytes.
void PrintTo(const PairCase& p, std::ostream* os) { *os << p.price; }

YearFiles Load(const fs::path& dir, const PairCase& p) {
  return {Slurp(dir / p.price), Slurp(dir / p.volume), p.longLayout ? 8 : 7,
          p.longLayout ? 7 : 6};
}

// The name must be one in kPairs, since the search result is dereferenced directly. Comparing as
// std::string compares the text rather than the pointers.
const PairCase& PairOf(const char* price) {
  return *std::find_if(std::begin(kPairs), std::end(kPairs),
                       [&](const PairCase& p) { return std::string(p.price) == price; });
}

TEST(DemoPlan, PairsFollowOneAnotherWeekByWeek) {
  for (size_t i = 1; i < std::size(kPairs); ++i)
    EXPECT_EQ(kPairs[i].firstMonday, kPairs[i - 1].firstMonday + Days{7 * kPairs[i - 1].weeks})
        << kPairs[i].price;
  // The last week is the one holding the last close of the CSV.
  const PairCase& last = kPairs[std::size(kPairs) - 1];
  // The 4 days lead from the last Monday to its Friday: 1989-01-02 plus 7 * 51 + 4 = 361 days is
  // 1989-12-29.
  EXPECT_EQ(last.firstMonday + Days{7 * (last.weeks - 1) + 4}, Closes().rbegin()->first);
  EXPECT_EQ(Closes().size(), 2528u);
}

class DemoPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(DemoPair, SizesAndWeekCount) {
  const PairCase& p = GetParam();
  const YearFiles f = Load(kDemoDir, p);
  // The extra record is the header, so 35 weeks of the short layout take 36 * 140 = 5040 bytes.
  EXPECT_EQ(f.price.size(), (p.weeks + 1) * f.PriceLen());
  EXPECT_EQ(f.volume.size(), p.weeks * f.VolumeLen());
  // Stops the test before the header is read from a file too short to hold one.
  ASSERT_GE(f.price.size(), f.PriceLen());
  EXPECT_EQ(f.WeekCount(), p.weeks);
  EXPECT_TRUE(std::all_of(f.price.begin() + 2, f.price.begin() + f.PriceLen(),
                          [](char c) { return c == 0; }));
}

TEST_P(DemoPair, EveryWeekAndDayMatchesTheCloses) {
  const PairCase& p = GetParam();
  const YearFiles f = Load(kDemoDir, p);
  // Volume and WeekDate compute offsets from the week number alone, so a wrong size has to end the
  // test before the loop.
  ASSERT_EQ(f.volume.size(), p.weeks * f.VolumeLen());
  int tradingDays = 0, closedDays = 0;
  for (int w = 1; w <= p.weeks; ++w) {
    const sys_days monday = p.firstMonday + Days{7 * (w - 1)};
    // A week belongs to the year of its Thursday: the one starting 1986-12-29 has its Thursday on
    // 1987-01-01 and counts as 1987.
    EXPECT_EQ(YearOf(monday + Days{3}), p.year) << "week " << w << " has its Thursday elsewhere";
    // The stored date is the Monday after the week, not the Monday that begins it.
    EXPECT_EQ(f.WeekDate(w), WeekDateOf(monday + Days{7})) << "week " << w;
    for (int d = 0; d < 5; ++d) {
      const sys_days day = monday + Days{d};
      const auto found = Closes().find(day);
      SCOPED_TRACE(WeekDateOf(day));
      if (found == Closes().end()) {
        ++closedDays;
        for (int h = 0; h < f.pricesPerDay; ++h) EXPECT_EQ(f.Price(w, d, h), 0.0f);
        for (int h = 0; h < f.volumesPerDay; ++h) EXPECT_EQ(f.Volume(w, d, h), 0.0f);
        continue;
      }
      ++tradingDays;
      const auto [close, previous] = found->second;
      // The last slot of a day is the close. Exact equality works because the CSV value is rounded
      // to float in the same way before comparing.
      EXPECT_EQ(f.Price(w, d, f.pricesPerDay - 1), float(close));
      // The opening and hourly values stay near the way from the previous close to the close.
      const double lo = std::min(close, previous) * 0.95, hi = std::max(close, previous) * 1.05;
      // On 1987-10-19 the close fell from 2246.74 to 1738.74, so each slot must lie between about
      // 1651.80 and 2359.08.
      for (int h = 0; h < f.pricesPerDay; ++h) {
        EXPECT_GT(f.Price(w, d, h), lo) << "slot " << h;
        EXPECT_LT(f.Price(w, d, h), hi) << "slot " << h;
      }
      for (int h = 0; h < f.volumesPerDay; ++h) {
        EXPECT_GE(f.Volume(w, d, h), 1000.0f) << "slot " << h;
        EXPECT_LE(f.Volume(w, d, h), 200000.0f) << "slot " << h;
      }
    }
  }
  // Allows at most nine closed weekdays in a pair, so a 52-week pair needs at least 251 trading
  // days.
  EXPECT_GT(tradingDays, 5 * p.weeks - 10);
  EXPECT_GT(closedDays, 0);  // every pair holds a holiday
}

INSTANTIATE_TEST_SUITE_P(AllPairs, DemoPair, ::testing::ValuesIn(kPairs),
                         [](const auto& info) {
                           // Test names may not contain a dot, so the extension is cut off:
                           // "DJ82.DJA" becomes "DJ82".
                           std::string n = info.param.price;
                           return n.substr(0, n.find('.'));
                         });

TEST(DemoData, CrashMondayHoldsTheRealCloseAndTheLargestVolume) {
  const PairCase& p = PairOf("DJ87N.DJA");
  const YearFiles f = Load(kDemoDir, p);
  const sys_days crash = Date(1987, 10, 19);
  // The crash day is 294 days after 1986-12-29, and 294 / 7 + 1 gives week 43, day 0.
  const int week = int((crash - p.firstMonday).count() / 7) + 1;
  ASSERT_EQ(f.WeekDate(week), "10-26-87");
  EXPECT_EQ(f.Price(week, 0, 7), 1738.74f);
  EXPECT_EQ(f.Price(week - 1, 4, 7), 2246.74f);  // the Friday before

  // No other day of the whole data set trades as much as the crash day.
  auto dayVolume = [](const YearFiles& y, int w, int d) {
    double sum = 0;
    for (int h = 0; h < y.volumesPerDay; ++h) sum += y.Volume(w, d, h);
    return sum;
  };
  const double crashVolume = dayVolume(f, week, 0);
  for (const PairCase& q : kPairs) {
    const YearFiles y = Load(kDemoDir, q);
    // The crash day is left out by its date, as its volume could not be less than itself. Closed
    // days add up to 0 and pass.
    for (int w = 1; w <= q.weeks; ++w)
      for (int d = 0; d < 5; ++d)
        if (q.firstMonday + Days{7 * (w - 1) + d} != crash) {
          EXPECT_LT(dayVolume(y, w, d), crashVolume) << q.price << " week " << w << " day " << d;
        }
  }
}

TEST(DemoData, VolumeLevelRisesOverTheYears) {
  // Averages over traded hours only, so holidays do not lower the mean. Working per hour also lets
  // a year with 6 volumes a day be compared with one that has 7.
  auto meanHourly = [](const PairCase& p) {
    const YearFiles f = Load(kDemoDir, p);
    double sum = 0;
    int n = 0;
    for (int w = 1; w <= p.weeks; ++w)
      for (int d = 0; d < 5; ++d)
        for (int h = 0; h < f.volumesPerDay; ++h)
          if (const float v = f.Volume(w, d, h); v != 0) sum += v, ++n;
    return sum / n;
  };
  const double y82 = meanHourly(PairOf("DJ82.DJA")), y89 = meanHourly(PairOf("DJ89N.DJA"));
  EXPECT_GT(y82, 10000);
  EXPECT_LT(y82, 30000);
  EXPECT_GT(y89, 25000);
  EXPECT_LT(y89, 60000);
  EXPECT_GT(y89, 1.8 * y82);
}

// Days the CSV lacks are days without trading; a few known ones, to show the test's own
// reading of the CSV sees them.
TEST(DemoData, KnownClosedDaysAreAllZero) {
  const struct {
    const char* price;
    sys_days day;
  } kClosed[] = {
      {"DJ82.DJA", Date(1982, 5, 31)},   // Memorial Day
      {"DJ85.DJA", Date(1985, 1, 1)},    // in the first week of 1985
      {"DJ85N.DJA", Date(1985, 12, 25)},
      {"DJ87N.DJA", Date(1988, 1, 1)},   // in the last week of 1987
      {"DJ89N.DJA", Date(1989, 12, 25)},
  };
  for (const auto& c : kClosed) {
    SCOPED_TRACE(WeekDateOf(c.day));
    EXPECT_EQ(Closes().count(c.day), 0u);
    const PairCase& p = PairOf(c.price);
    const YearFiles f = Load(kDemoDir, p);
    const int days = int((c.day - p.firstMonday).count());
    // 1988-01-01 is 368 days after 1986-12-29, which gives week 53 and day 4, a Friday.
    const int week = days / 7 + 1, day = days % 7;
    ASSERT_LE(week, p.weeks);
    for (int h = 0; h < f.pricesPerDay; ++h) EXPECT_EQ(f.Price(week, day, h), 0.0f);
    for (int h = 0; h < f.volumesPerDay; ++h) EXPECT_EQ(f.Volume(week, day, h), 0.0f);
    // The modulo keeps the neighbour inside the same week: after Friday comes that week's Monday.
    // It shows that the zeros belong to the one day and not to an empty week.
    EXPECT_NE(f.Price(week, (day + 1) % 5, f.pricesPerDay - 1), 0.0f);  // a neighbour traded
  }
}

TEST(DemoUserFile, TenWeekAverageFromWeekOneOf1983) {
  const std::string text = Slurp(kDemoDir / "AVG10.DAT");
  ASSERT_FALSE(text.empty());
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    }
  ASSERT_TRUE(text.ends_with("\r\n"));

  // The weekly closes of the data set, read back from the price files.
  std::vector<double> weekCloses;
  size_t first1983 = 0;
  int weeksFrom1983 = 0;
  for (const PairCase& p : kPairs) {
    const YearFiles f = Load(kDemoDir, p);
    // Taken before this pair's weeks are appended, so it is the index of the first week of 1983:
    // 35, after the 35 weeks of 1982.
    if (p.year == 1983 && weeksFrom1983 == 0) first1983 = weekCloses.size();
    if (p.year >= 1983) weeksFrom1983 += f.WeekCount();
    for (int w = 1; w <= f.WeekCount(); ++w) {
      // Ends up as the last non-zero close of the week, so a week with a closed Friday uses an
      // earlier day.
      double last = 0;
      for (int d = 0; d < 5; ++d)
        if (const float c = f.Price(w, d, f.pricesPerDay - 1); c != 0) last = c;
      ASSERT_NE(last, 0) << p.price << " week " << w;
      weekCloses.push_back(last);
    }
  }

  std::istringstream lines(text);
  std::vector<double> values;
  // std::stod stops at the carriage return that getline leaves on each line.
  for (std::string line; std::getline(lines, line);) values.push_back(std::stod(line));
  ASSERT_EQ(values.size(), size_t(weeksFrom1983));
  EXPECT_EQ(values.size(), 365u);
  for (size_t i = 0; i < values.size(); ++i) {
    double sum = 0;
    // The window is the week itself and the nine before it. The first value averages indices 26 to
    // 35, which takes in nine weeks of 1982, so the subtraction cannot go below zero.
    for (size_t j = first1983 + i - 9; j <= first1983 + i; ++j) sum += weekCloses[j];
    // The tolerance leaves room for a value rounded to two decimals, which can be off by 0.005.
    EXPECT_NEAR(values[i], sum / 10, 0.006) << "value " << i + 1;
  }
}

// Runs the generator; returns its exit status, with what it printed to stderr.
int RunGenerator(const fs::path& csv, const fs::path& out, const fs::path& err,
                 std::string* errors) {
  // The single quotes keep paths with spaces in one piece for the shell. Standard output is
  // dropped and only the error text is kept.
  const std::string cmd = "'" + kGenerator.string() + "' '" + csv.string() + "' '" +
                          out.string() + "' >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  *errors = Slurp(err);
  // std::system returns a wait status, not an exit code. The result is -1 if the shell did not
  // exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs apart. The name of a parameterized test contains a slash,
    // so the path can be nested and needs create_directories.
    dir_ = fs::temp_directory_path() /
           ("velmorance-demo-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Run(const fs::path& csv, const fs::path& out, std::string* errors) {
    return RunGenerator(csv, out, dir_ / "stderr.txt", errors);
  }
  fs::path dir_;
};

TEST_F(GeneratorRun, CreatesTheDirectoryAndWritesTheSameBytesEveryTime) {
  // Neither level exists yet, so the generator has to create both.
  const fs::path out = dir_ / "new" / "demo";
  std::string errors;
  ASSERT_EQ(Run(kCsv, out, &errors), 0) << errors;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kDemoDir)) {
    const fs::path name = entry.path().filename();
    // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not the binary
    // contents.
    EXPECT_TRUE(Slurp(out / name) == Slurp(entry.path())) << name;
    ++files;
  }
  EXPECT_EQ(files, 19);  // nine pairs and the user file
}

// The real CSV with one flaw put into it.
struct BadCsv {
  const char* name;
  std::string (*edit)(std::string csv);
};

// Swaps one whole row and keeps its newline. The search includes the newline before the day, so it
// matches only at the start of a line. The day must be present: otherwise npos + 1 wraps to 0 and
// the header would be replaced.
std::string ReplaceLine(std::string csv, const std::string& day, const std::string& line) {
  const size_t at = csv.find("\n" + day + ",") + 1;
  return csv.replace(at, csv.find('\n', at) - at, line);
}

// Adds only the parameter interface, because GeneratorRun already derives from ::testing::Test and
// TestWithParam would bring in a second copy of that base.
class GeneratorRefuses : public GeneratorRun, public ::testing::WithParamInterface<BadCsv> {};

TEST_P(GeneratorRefuses, WithAMessageAndNoDataSet) {
  const fs::path csv = dir_ / "closes.csv", out = dir_ / "out";
  const std::string real = Slurp(kCsv);
  const std::string bad = GetParam().edit(real);
  // Makes sure the edit really changed the CSV, so that a refusal can be put down to the flaw.
  ASSERT_NE(bad, real);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the generator opens it.
  std::ofstream(csv, std::ios::binary) << bad;
  std::string errors;
  EXPECT_EQ(Run(csv, out, &errors), 1);
  EXPECT_NE(errors.find("velmorance-demo: "), std::string::npos) << errors;
  // Looks for files of both the last and the first pair, so output begun before the refusal would
  // be noticed.
  EXPECT_FALSE(fs::exists(out / "DJ89N.DJA"));
  EXPECT_FALSE(fs::exists(out / "DJ82.DJA"));
}

// The single-row cases all replace 1985-06-04, a Tuesday in the middle of the data. The last two
// cases cut the CSV short, at the final Friday and before the first Monday of the data set.
const BadCsv kBadCsvs[] = {
    {"WrongHeader", [](std::string c) { return c.replace(0, 10, "day,value"); }},
    {"Empty", [](std::string) { return std::string(); }},
    {"NotANumber", [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-06-04,13x0.5"); }},
    {"Negative", [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-06-04,-1300"); }},
    {"EmptyClose", [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-06-04,"); }},
    {"ThreeFields",
     [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-06-04,1300.00,1"); }},
    {"ImpossibleDate",
     [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-02-30,1300.00"); }},
    {"Saturday", [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-06-08,1300.00"); }},
    {"NotAscending",
     [](std::string c) { return ReplaceLine(c, "1985-06-04", "1985-05-31,1300.00"); }},
    {"EndsBeforeTheLastFriday",
     [](std::string c) { return c.substr(0, c.find("1989-12-29,")); }},
    {"StartsOnTheFirstMonday",
     [](std::string c) { return "date,close\n" + c.substr(c.find("1982-05-03,")); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, GeneratorRefuses, ::testing::ValuesIn(kBadCsvs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorRun, RefusesAMissingCsv) {
  std::string errors;
  EXPECT_NE(Run(dir_ / "no-such.csv", dir_ / "out", &errors), 0);
  // The message must name the file that could not be read.
  EXPECT_NE(errors.find("no-such.csv"), std::string::npos) << errors;
}

}  // namespace
