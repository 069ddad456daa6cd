// The year-file codec and the calendar of the year files, against the test fixtures' writer:
// the writer encodes the format on its own, so the codec's bytes must equal its bytes and
// decode back to the values written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/year_codec.h"
#include "store/year_dates.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace chr = std::chrono;
using testing::TempDir;
using testing::FixtureYear;

// A path that can't be opened yields an empty vector rather than an error, so a file the writer
// failed to produce shows up as a mismatch in the comparison. Binary mode keeps the bytes exactly
// as stored.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the full year, 1984, unlike the fixture's year numbers, which count from 1900. Nothing
// here checks that the day exists, so pass real dates only.
Date Day(int y, unsigned m, unsigned d) { return chr::year{y} / chr::month{m} / chr::day{d}; }

// The fixture's year, plus an optional limit on the values handed to the codec. Case lists may
// leave the value functions unset, because Filled sets them before use.
struct CodecCase {
  const char* name;
  FixtureYear year;
  // How many values of each kind a week hands the codec; fewer than the layout holds are
  // written as 0, the fixture's values past them are 0 too.
  std::optional<int> values_given{};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.name; }

// The weeks the fixture writes for the year, as the codec takes them.
std::vector<WeekValues> WeeksOf(const CodecCase& c) {
  // The price, volume and date functions are called below, so the case must have been through
  // Filled first.
  const FixtureYear& s = c.year;
  const LayoutInfo info = InfoForLayout(s.layout);
  std::vector<WeekValues> weeks;
  for (int w = 1; w <= s.weeks; ++w) {
    WeekValues week;
    for (int d = 1; d <= kDaysPerWeek; ++d) {
      // Values are laid flat, day after day: hour h of day d lands at index (d - 1) * PricesPerDay
      // + h - 1. Volumes follow the same order with their own count per day.
      for (int h = 1; h <= info.PricesPerDay; ++h) week.prices.push_back(s.price(w, d, h));
      for (int h = 1; h <= info.VolumesPerDay; ++h) week.volumes.push_back(s.volume(w, d, h));
    }
    // The limit applies to each list separately, counted from the week's first value, not per day.
    if (c.values_given) {
      week.prices.resize(static_cast<size_t>(*c.values_given));
      week.volumes.resize(static_cast<size_t>(*c.values_given));
    }
    // The date goes in at whatever length the case gives; fitting it to the record is left to the
    // codec, and that is what the test checks.
    week.week_date = s.date(w);
    weeks.push_back(std::move(week));
  }
  return weeks;
}

class YearCodec : public ::testing::TestWithParam<CodecCase> {
 protected:
  // The case with the fixture's defaults filled in, so that the codec and the writer take the
  // very same values.
  static CodecCase Filled(CodecCase c) {
    FixtureYear& s = c.year;
    // With no limit given, 1000 is more than a week holds, so no value is zeroed.
    const int given = c.values_given.value_or(1000);
    const int per_day_price = InfoForLayout(s.layout).PricesPerDay, per_day_volume = InfoForLayout(s.layout).VolumesPerDay;
    // Zeroes the same values that WeeksOf cuts off, so the writer's file matches what the codec
    // should pad. In the long layout, with 8 prices a day and a limit of 11, day 2 hour 3 is value
    // 8 + 3 = 11 and is kept; hour 4 is value 12 and becomes 0. The captures are by value because
    // the function outlives this call.
    s.price = [given, per_day_price](int w, int d, int h) {
      return (d - 1) * per_day_price + h <= given ? testing::DefaultPrice(w, d, h) : 0.0f;
    };
    s.volume = [given, per_day_volume](int w, int d, int h) {
      return (d - 1) * per_day_volume + h <= given ? testing::DefaultVolume(w, d, h) : 0.0f;
    };
    // Unlike prices and volumes, a date function supplied by the case is kept; the padding case
    // depends on that. The year is copied into the lambda, since s refers to a local that is gone
    // after the return.
    if (!s.date) s.date = [year = s.year](int w) { return testing::DefaultDate(year, w); };
    return c;
  }
};

TEST_P(YearCodec, EncodesAsTheFixtureWriterAndDecodesBack) {
  const CodecCase c = Filled(GetParam());
  TempDir dir;
  const testing::YearFilePaths paths = testing::WriteYearFiles(dir.path(), c.year);
  const std::vector<WeekValues> weeks = WeeksOf(c);

  const std::vector<uint8_t> prices = EncodePriceFile(c.year.layout, weeks);
  const std::vector<uint8_t> volumes = EncodeVolumeFile(c.year.layout, weeks);
  // Compares whole files, so a difference in padding or in the leading record fails as well as one
  // in a value.
  EXPECT_EQ(prices, Bytes(paths.price));
  EXPECT_EQ(volumes, Bytes(paths.volume));

  const LayoutInfo info = InfoForLayout(c.year.layout);
  // The price file has one record more than there are weeks, the leading one holding the count: 13
  // weeks make 14 price records and 13 volume records. These are assertions because the record
  // reads below rely on the sizes.
  ASSERT_EQ(prices.size(), static_cast<size_t>(info.PriceRecordLength) * (weeks.size() + 1));
  ASSERT_EQ(volumes.size(), static_cast<size_t>(info.VolumeRecordLength) * weeks.size());
  EXPECT_EQ(DecodeInt16(prices.data()), c.year.weeks);  // the WeekCount
  const RecordRange price_records{prices, info.PriceRecordLength};
  const RecordRange volume_records{volumes, info.VolumeRecordLength};
  for (int w = 1; w <= c.year.weeks; ++w) {
    SCOPED_TRACE("week " + std::to_string(w));
    // The leading record shifts the prices by one, so week w is price record w but volume record w
    // - 1.
    const WeekValues back = DecodeWeek(price_records[w], volume_records[w - 1], c.year.layout);
    WeekValues expected = weeks[static_cast<size_t>(w - 1)];
    // Decoding returns every slot of the layout, so a shortened week must be filled up with zeros
    // before comparing.
    expected.prices.resize(static_cast<size_t>(kDaysPerWeek * info.PricesPerDay), 0.0f);
    expected.volumes.resize(static_cast<size_t>(kDaysPerWeek * info.VolumesPerDay), 0.0f);
    // The resize works both ways: a short date such as "1-9-84" gains trailing NULs, and one
    // longer than the field loses its tail.
    expected.week_date.resize(kWeekDateBytes, '\0');
    EXPECT_EQ(back.prices, expected.prices);
    EXPECT_EQ(back.volumes, expected.volumes);
    EXPECT_EQ(back.week_date, expected.week_date);
  }
}

// Year numbers count from 1900, so 100 is the year 2000. The last case's trailing 11 is
// values_given, not a field of the year.
INSTANTIATE_TEST_SUITE_P(
    Pairs, YearCodec,
    ::testing::Values(CodecCase{"ShortYear", {.year = 83, .layout = kShortLayout, .weeks = 52}},
                      CodecCase{"LongPartOf1985", {.year = 85, .layout = kLongLayout, .weeks = 13}},
                      CodecCase{"LongYear2000With53Weeks", {.year = 100, .layout = kLongLayout, .weeks = 53}},
                      CodecCase{"OneWeek", {.year = 82, .layout = kShortLayout, .weeks = 1}},
                      CodecCase{"WeekDatesPaddedAndCut",
                                {.year = 84,
                                 .layout = kShortLayout,
                                 .weeks = 3,
                                 .date = [](int w) { return w == 2 ? std::string("1-9-84") : "01-02-1984 and more"; }}},
                      CodecCase{"FewerValuesThanTheLayoutHolds", {.year = 86, .layout = kLongLayout, .weeks = 2}, 11}),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

// Even with no weeks the price file keeps its leading record, all zero bytes because the count is
// 0, while the volume file has no such record and is empty.
TEST(YearCodec, PairWithoutWeeksIsAWeekCountOfZero) {
  const std::vector<uint8_t> prices = EncodePriceFile(kLongLayout, {});
  EXPECT_EQ(prices, std::vector<uint8_t>(static_cast<size_t>(InfoForLayout(kLongLayout).PriceRecordLength), 0));
  EXPECT_TRUE(EncodeVolumeFile(kLongLayout, {}).empty());
}

// Only prices and volumes are compared here; the week's date is not covered.
TEST(YearCodec, ClosedWeekHoldsEveryValueOfTheLayoutAsZero) {
  for (const char layout : {kShortLayout, kLongLayout}) {
    const LayoutInfo info = InfoForLayout(layout);
    const WeekValues week = ClosedWeek(layout);
    EXPECT_EQ(week.prices, std::vector<float>(static_cast<size_t>(5 * info.PricesPerDay), 0.0f));
    EXPECT_EQ(week.volumes, std::vector<float>(static_cast<size_t>(5 * info.VolumesPerDay), 0.0f));
  }
}

// ---- The calendar of the year files ----

TEST(WeekDates, TextIsTheFixturesAndReadsBackForEveryWeekTo2049) {
  // Week w of a year ends on the Monday that DefaultDate names; every such Monday from 1982 to
  // 2049 reads back as itself.
  for (int year = 82; year <= 149; ++year) {
    // Week 1 ends seven days after the year's first Monday. For 1984 that Monday is 2 January, so
    // week 1 gives 9 January and week 52 gives 31 December.
    const Date first_monday{chr::year{1900 + year} / chr::January / chr::Monday[1]};
    for (int w = 1; w <= 52; ++w) {
      const Date week_date = first_monday + chr::days{7 * w};
      const std::string text = WeekDateText(week_date);
      // Assertions stop at the first bad week, instead of reporting up to 68 * 52 failures from
      // one cause.
      ASSERT_EQ(text, testing::DefaultDate(year, w)) << year << " week " << w;
      ASSERT_EQ(ParseWeekDate(text), week_date) << text;
    }
  }
}

// The text is a std::string because some forms contain NUL bytes, which a plain C string would end
// at.
struct StoredDate {
  std::string stored;
  std::optional<Date> date;
};

// Two-digit years from 82 up belong to the 1900s and those up to 81 to the 2000s. One-digit months
// and days and trailing NULs or blanks are accepted; a one-digit year, other separators, trailing
// letters and impossible days are not.
TEST(WeekDates, StoredFormsAndTheCenturyOfTwoDigits) {
  const StoredDate cases[] = {
      {"01-02-84", Day(1984, 1, 2)},
      {"1-2-84", Day(1984, 1, 2)},
      {std::string("12-31-99\0", 9), Day(1999, 12, 31)},
      {"01-03-00  ", Day(2000, 1, 3)},
      {"01-04-49", Day(2049, 1, 4)},
      {"01-04-81", Day(2081, 1, 4)},
      {"01-04-82", Day(1982, 1, 4)},
      {"13-01-84", std::nullopt},
      {"02-30-84", std::nullopt},
      {"01-02-8", std::nullopt},
      {"01/02/84", std::nullopt},
      {"01-02-84x", std::nullopt},
      {std::string(8, '\0'), std::nullopt},
  };
  for (const StoredDate& c : cases) EXPECT_EQ(ParseWeekDate(c.stored), c.date) << ::testing::PrintToString(c.stored);
}

// The ISO form is strict: four-digit year, two-digit month and day, hyphens, and no trailing
// blank.
TEST(WeekDates, IsoDaysReadAndWritten) {
  EXPECT_EQ(IsoDate(Day(1987, 10, 19)), "1987-10-19");
  EXPECT_EQ(ParseIsoDate("1987-10-19"), Day(1987, 10, 19));
  EXPECT_EQ(ParseIsoDate("2000-02-29"), Day(2000, 2, 29));
  for (const char* bad : {"1990-02-29", "1987-1-19", "87-10-19", "1987-10-19 ", "1987/10/19"}) {
    EXPECT_EQ(ParseIsoDate(bad), std::nullopt) << bad;
  }
  // ParseIsoForm accepts a well-formed date whose day doesn't exist, which ParseIsoDate refuses,
  // so the message can name the month's real length.
  const auto form = ParseIsoForm("1990-02-29");
  ASSERT_TRUE(form);
  EXPECT_EQ(NoSuchDay(*form), "no such day (February 1990 has 28 days)");
}

// An answer is either a day, with year 0, or a year alone, with no day. A lone year needs four
// digits but may have blanks around it and may lie before 1982; a three-digit year is refused.
TEST(WeekDates, ADayOrAYearAsAUserNamesIt) {
  struct Named {
    const char* text;
    std::optional<Date> day;
    int year;  // a year alone
    bool read;
  };
  const Named cases[] = {
      {"1987-10-19", Day(1987, 10, 19), 0, true},
      {"10-19-87", Day(1987, 10, 19), 0, true},
      {"10-19-1987", Day(1987, 10, 19), 0, true},
      {"1-2-03", Day(2003, 1, 2), 0, true},
      {" 1985 ", std::nullopt, 1985, true},
      {"1975", std::nullopt, 1975, true},
      {"02-30-1987", std::nullopt, 0, false},
      {"1987-13-01", std::nullopt, 0, false},
      {"10-19-987", std::nullopt, 0, false},
      {"87", std::nullopt, 0, false},
      {"10/19/87", std::nullopt, 0, false},
      {"", std::nullopt, 0, false},
      {"198x", std::nullopt, 0, false},
  };
  for (const Named& c : cases) {
    const std::optional<DayAsked> asked = ParseDayAsked(c.text);
    ASSERT_EQ(asked.has_value(), c.read) << c.text;
    // A refused text has no result to look into, and its day and year in the table are only
    // placeholders.
    if (!asked) continue;
    EXPECT_EQ(asked->day, c.day) << c.text;
    EXPECT_EQ(asked->year, c.year) << c.text;
  }
}

// WeekYear is given the week's Monday here, and the Thursday three days later decides the year.
// The layout changes between two adjacent Mondays, so no week mixes layouts: 4 October 1985
// belongs to the Monday of 30 September, the first long week.
TEST(WeekDates, AWeekBelongsToTheYearOfItsThursdayAndTheLongLayoutStartsSeptember30th1985) {
  EXPECT_EQ(WeekYear(Day(1984, 12, 31)), 1985);  // Thursday 3 January 1985
  EXPECT_EQ(WeekYear(Day(1987, 12, 28)), 1987);  // Thursday 31 December 1987
  EXPECT_EQ(MondayOf(Day(1985, 10, 4)), Day(1985, 9, 30));
  EXPECT_EQ(LayoutOfWeek(Day(1985, 9, 23)), kShortLayout);
  EXPECT_EQ(LayoutOfWeek(Day(1985, 9, 30)), kLongLayout);
  EXPECT_EQ(std::string(InfoForLayout(kShortLayout).Name), "short");
  EXPECT_EQ(std::string(InfoForLayout(kLongLayout).Name), "long");
}

}  // namespace
}  // namespace velmorance
