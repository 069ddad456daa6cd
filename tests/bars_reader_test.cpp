// Reading intraday bars: the timestamp forms and New York time, the slot clock, and whole files
// of the made-up market of support/bars_fixture.h in the forms people download, checked against
// readings and volumes the fixture works out on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/bars_fixture.h"
#include "tools/data/bars_clock.h"
#include "tools/data/bars_reader.h"
#include "tools/data/bars_time.h"
#include "tools/data/bars_zone.h"

namespace dt = velmorance::datatool;
namespace vt = velmorance::testing;
using std::chrono::days;

namespace {

// Feeds the CSV text through an in-memory stream, so a test needs no file on disk. Tests that pass
// no options lean on the reader's defaults: stamps are taken as bar starts, and stamps without an
// offset as New York time.
dt::BarsRead Read(const std::string& csv, const dt::BarsOptions& options = {}) {
  std::istringstream in(csv);
  return dt::ReadBars(in, options);
}

// Returns what the user would be shown, refused rows and closing summary together. The name
// "bars.csv" is only the label ReportBars puts in front of its messages, and since many tests
// compare the whole string, changing it here means changing their expected texts too.
std::string Report(const dt::BarsRead& read) {
  std::ostringstream err;
  dt::ReportBars(read, "bars.csv", err);
  return err.str();
}

// Turns a reading into text so that two closed readings compare equal, and a closed one against a
// price fails with both sides legible. std::to_string keeps six decimals, so equal text does not
// prove equal floats; ExpectReadings compares the bits as well.
std::string Text(std::optional<float> value) { return value ? std::to_string(*value) : "closed"; }

// Every day, reading and volume the same to the bit, and no other day.
void ExpectReadings(const dt::BarsRead& read, const std::map<vt::Day, vt::ExpectedDay>& expected) {
  // The ASSERT macros return from this helper only, not from the test that called it, so checks a
  // caller makes afterwards still run after a failure here. Within the helper they guard what
  // follows: no search in a failed read, no use of a missing day.
  ASSERT_TRUE(read.ok()) << Report(read);
  // Equal counts, together with finding each expected day in the loop below, rule out an extra day
  // in the result.
  ASSERT_EQ(read.days.size(), expected.size());
  for (const auto& [day, want] : expected) {
    const auto it = read.days.find(day);
    ASSERT_NE(it, read.days.end()) << vt::DayText(day) << " is missing";
    const dt::DayReadings& got = it->second;
    ASSERT_EQ(got.layout, 'N');
    // Eight readings bound seven periods: index 0 is the opening, index 1 is 10:00, and so on by
    // the hour to index 7 at 16:00. Volume k belongs to the period that ends at reading k + 1, so
    // volume 0 covers 9:30 to 10:00. The sizes must hold before the loops index into the vectors.
    ASSERT_EQ(got.readings.size(), 8u);
    ASSERT_EQ(got.volumes.size(), 7u);
    for (size_t k = 0; k < 8; ++k) {
      EXPECT_EQ(Text(got.readings[k]), Text(want.readings[k])) << vt::DayText(day) << " reading " << k + 1;
      // Both optionals must hold a value before they are dereferenced. If just one does, the text
      // comparison above has already failed.
      if (got.readings[k] && want.readings[k]) {
        EXPECT_EQ(std::bit_cast<uint32_t>(*got.readings[k]), std::bit_cast<uint32_t>(*want.readings[k]));
      }
    }
    for (size_t k = 0; k < 7; ++k) {
      // Compares bits rather than values, so a volume rounded once more on its way to float fails
      // even when the difference is a single last bit. The message prints the floats, which are
      // easier to read than the bit patterns.
      EXPECT_EQ(std::bit_cast<uint32_t>(got.volumes[k]), std::bit_cast<uint32_t>(want.volumes[k]))
          << vt::DayText(day) << " volume " << k + 1 << ": " << got.volumes[k] << " against " << want.volumes[k];
    }
  }
}

// Works out independently the number the reader's note should give. A bar is outside if it starts
// before minute 570 (9:30) or ends after minute 960 (16:00); the comparison adds 0 or 1. A
// one-minute bar starting at 959 ends at 960 and is inside, one starting at 960 is outside.
long long OutsideHours(const std::vector<vt::Bar>& bars) {
  long long n = 0;
  for (const vt::Bar& b : bars) n += b.start < 9 * 60 + 30 || b.start + b.length > 16 * 60;
  return n;
}

}  // namespace

// ---- The timestamp forms, and New York time across the daylight-saving changes

struct StampCase {
  // The zone decides the result only for stamps that carry no UTC offset, Z or Unix count of their
  // own, yet each case builds a clock for it, so it must be a zone the system knows.
  const char* zone;
  const char* text;
  const char* new_york;  // "YYYY-MM-DD HH:MM:SS", or the start of why it is refused
};

class BarsTimestamp : public ::testing::TestWithParam<StampCase> {};

// Runs both steps of reading a stamp: parsing its written form, then placing it in New York time.
// Either step can refuse, and both explain themselves in the same string, so one check serves a
// malformed stamp and a local time that is skipped or repeated.
TEST_P(BarsTimestamp, ReadsAsNewYorkTime) {
  const StampCase& c = GetParam();
  std::string why;
  const std::optional<dt::NewYorkClock> clock = dt::NewYorkClock::For(c.zone, &why);
  ASSERT_TRUE(clock) << why;
  const std::optional<dt::WrittenTime> written = dt::ParseTimestamp(c.text, &why);
  std::optional<dt::NewYorkTime> ny;
  // Skipped when parsing failed, which keeps the parser's explanation in why and leaves ny empty,
  // so both kinds of refusal meet in the next branch.
  if (written) ny = clock->Of(*written, &why);
  // A refusal is compared by its beginning only, as long as the expected text, so a case may stop
  // before the part that lists the accepted forms. A stamp refused by surprise also fails here,
  // since its reason does not start with the expected date.
  if (!ny) {
    EXPECT_EQ(why.substr(0, std::string(c.new_york).size()), c.new_york) << why;
    return;
  }
  char text[32];
  // The clock gives minutes since midnight, so 570 becomes 9 hours (570 / 60) and 30 minutes (570
  // % 60).
  std::snprintf(text, sizeof text, "%s %02d:%02d:%02d", vt::DayText(ny->day).c_str(), ny->minute / 60,
                ny->minute % 60, ny->second);
  EXPECT_STREQ(text, c.new_york);
}

// Most cases are the same moment, 9:30 in New York, written differently: 20:15 at +05:45 is 14:30
// UTC, and five hours less is 9:30. 497021400 seconds is 13:30 UTC on 1 October 1985, four hours
// ahead of New York's daylight time. Eight bare digits such as 20240304 count as a date without a
// time and are refused, while nine digits are Unix seconds.
INSTANTIATE_TEST_SUITE_P(
    Forms, BarsTimestamp,
    ::testing::Values(
        StampCase{"America/New_York", "2024-03-04T09:30:00-05:00", "2024-03-04 09:30:00"},
        StampCase{"America/New_York", "2024-03-04 09:30:00-05:00", "2024-03-04 09:30:00"},
        StampCase{"America/New_York", "2024-03-04t09:30-0500", "2024-03-04 09:30:00"},
        StampCase{"America/New_York", "2024-03-04T09:30:00.000-05", "2024-03-04 09:30:00"},
        StampCase{"America/New_York", "2024-03-04T14:30:00Z", "2024-03-04 09:30:00"},
        StampCase{"America/New_York", "2024-03-04T15:30:00+01:00", "2024-03-04 09:30:00"},
        StampCase{"America/New_York", "2024-03-04T20:15:00+05:45", "2024-03-04 09:30:00"},
        // Friday before and Monday after the change to daylight time (Sunday 10 March 2024)
        StampCase{"America/New_York", "2024-03-08T14:30:00Z", "2024-03-08 09:30:00"},
        StampCase{"America/New_York", "2024-03-11T13:30:00Z", "2024-03-11 09:30:00"},
        StampCase{"America/New_York", "2024-11-01T13:30:00Z", "2024-11-01 09:30:00"},
        StampCase{"America/New_York", "2024-11-04T14:30:00Z", "2024-11-04 09:30:00"},
        StampCase{"America/New_York", "1987-10-19T13:30:00Z", "1987-10-19 09:30:00"},  // daylight time to 25 October
        StampCase{"America/New_York", "2024-03-11T09:30:00", "2024-03-11 09:30:00"},   // no offset: --tz
        StampCase{"Europe/London", "2024-03-11T13:30", "2024-03-11 09:30:00"},         // 4 hours apart
        StampCase{"Europe/London", "2024-04-02T14:30", "2024-04-02 09:30:00"},         // 5 again
        StampCase{"Asia/Tokyo", "2024-03-05T23:30:00", "2024-03-05 09:30:00"},
        StampCase{"UTC", "2024-03-04T00:00:00", "2024-03-03 19:00:00"},  // the day before in New York
        StampCase{"America/New_York", "2024-03-04T09:30:15-05:00", "2024-03-04 09:30:15"},
        StampCase{"Europe/London", "2024-03-31T01:30", "does not happen in Europe/London"},
        StampCase{"Europe/London", "2024-10-27T01:30", "happens twice in Europe/London"},
        StampCase{"America/New_York", "2024-03-04", "\"2024-03-04\" is not a timestamp"},
        StampCase{"America/New_York", "2024/03/04 09:30", "\"2024/03/04\" is not a date (YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY)"},
        StampCase{"America/New_York", "2024-03-04T24:00", "\"2024-03-04T24:00\" is not a timestamp"},
        StampCase{"America/New_York", "2024-03-04T09:30:00 -05:00", "\"2024-03-04T09:30:00 -05:00\" is not a"},
        StampCase{"America/New_York", "2024-03-04T09:30+5", "\"2024-03-04T09:30+5\": \"+5\" is not a UTC offset"},
        StampCase{"America/New_York", "2024-02-30T09:30Z", "\"2024-02-30\" is no such day (February 2024 has 29"},
        StampCase{"America/New_York", "497021400", "1985-10-01 09:30:00"},  // Unix seconds, 9 digits
        StampCase{"America/New_York", "1709562600000", "2024-03-04 09:30:00"},  // milliseconds
        StampCase{"America/New_York", "20240304", "\"20240304\" is not a timestamp"},  // a date, not 1970
        // Past the zone files' listed changes (2037): their closing rules.
        StampCase{"America/New_York", "2040-07-02T09:30:00-04:00", "2040-07-02 09:30:00"},
        StampCase{"America/New_York", "2040-01-09T09:30:00-05:00", "2040-01-09 09:30:00"},
        StampCase{"America/New_York", "2049-07-06T09:30:00-04:00", "2049-07-06 09:30:00"},
        StampCase{"America/New_York", "2049-12-07T09:30:00-05:00", "2049-12-07 09:30:00"},
        StampCase{"America/New_York", "2040-07-02T13:30:00Z", "2040-07-02 09:30:00"},
        StampCase{"America/New_York", "2040-01-09T14:30:00Z", "2040-01-09 09:30:00"},
        StampCase{"America/New_York", "2049-07-06T13:30Z", "2049-07-06 09:30:00"},
        StampCase{"America/New_York", "2049-12-07T14:30Z", "2049-12-07 09:30:00"},
        StampCase{"America/New_York", "2049-03-15T09:30", "2049-03-15 09:30:00"},
        StampCase{"Europe/Berlin", "2040-07-02T15:30", "2040-07-02 09:30:00"},
        StampCase{"Europe/Berlin", "2040-01-09T15:30", "2040-01-09 09:30:00"},
        StampCase{"Europe/Berlin", "2040-03-14T14:30", "2040-03-14 09:30:00"},  // New York changed on the 11th
        StampCase{"Europe/Berlin", "2049-07-06T15:30", "2049-07-06 09:30:00"},
        StampCase{"Europe/Berlin", "2049-12-07T15:30", "2049-12-07 09:30:00"},
        StampCase{"Europe/Berlin", "2049-03-16T14:30", "2049-03-16 09:30:00"},  // and on the 14th
        StampCase{"Europe/Berlin", "2045-03-26T02:30", "does not happen in Europe/Berlin"},
        StampCase{"Europe/Berlin", "2045-10-29T02:30", "happens twice in Europe/Berlin"}));

// Names that could lead to a real file must fail just as an invented one does: zone folders on
// many systems hold UTC and posixrules, yet neither an absolute path to the first nor the second
// by itself is accepted. The empty name gets the same message.
TEST(BarsZone, UnknownNamesAreRefusedAndNeverTakenAsPaths) {
  for (const char* name : {"Mars/Olympus_Mons", "", "../../etc/passwd", "/usr/share/zoneinfo/UTC", "posixrules"}) {
    std::string why;
    EXPECT_FALSE(dt::NewYorkClock::For(name, &why)) << name;
    EXPECT_NE(why.find("no time zone"), std::string::npos) << why;
  }
}

// A zone answers a file's times in order as it answers each of them alone (from 2030: the
// listed changes, the last of them and the rule after it): the span it
// remembers never reaches past a change, a repeated or skipped hour, or the zone file's last
// listed change.
TEST(BarsZone, TimesInOrderGetTheAnswersOfTimesAlone) {
  using namespace std::chrono;
  // Berlin and New York change on different dates, Sydney has its summer time across the turn of
  // the year, and UTC has no changes at all, so a remembered span is tried with near, far and
  // absent ends.
  for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Sydney", "UTC"}) {
    std::string why;
    // This object is never asked for a time. It stays as a source of copies that remember nothing
    // yet, and the comparison below rests on copies not sharing what they remember later.
    const std::optional<dt::ZoneRules> unused = dt::ZoneRules::For(name, &why);
    ASSERT_TRUE(unused) << why;
    const dt::ZoneRules in_order = *unused;
    // Half-hour steps land on the whole-hour changes themselves and on the times just before and
    // after them. The 21 years hold 7670 days, so each zone is asked about 368160 times in each
    // direction, which is worth knowing before making the step finer.
    for (seconds t = sys_days{January / 1 / 2030}.time_since_epoch(); t < sys_days{January / 1 / 2051}.time_since_epoch();
         t += minutes{30}) {
      // A fresh copy for each time has no earlier answer to lean on, while in_order carries its
      // memory from one step to the next. A span kept too long would show as the first time at
      // which the two disagree.
      const dt::ZoneRules alone = *unused;
      // The same count is read here as a local time, which may be unique, skipped or repeated, and
      // further down as a moment in UTC, which has exactly one offset.
      const std::optional<date::local_info> a = in_order.InfoOf(date::local_seconds{t}), b = alone.InfoOf(date::local_seconds{t});
      // Having no answer is allowed as long as both agree on it; the fields are compared only once
      // both are known to hold a value. The second offset matters for skipped and repeated hours,
      // where the times on either side of the change have offsets of their own.
      ASSERT_EQ(a.has_value(), b.has_value()) << name << " " << t.count();
      if (a) {
        ASSERT_EQ(a->result, b->result) << name << " " << t.count();
        ASSERT_EQ(a->first.offset, b->first.offset) << name << " " << t.count();
        ASSERT_EQ(a->second.offset, b->second.offset) << name << " " << t.count();
      }
      // A second fresh copy, because the first has just answered InfoOf and may remember a span
      // from it.
      const dt::ZoneRules alone_too = *unused;
      ASSERT_EQ(in_order.OffsetAt(sys_seconds{t}), alone_too.OffsetAt(sys_seconds{t})) << name << " " << t.count();
    }
  }
}

// ---- Volumes: summed in shares, rounded once

TEST(BarsVolume, ThousandsOfSharesRoundOnceToTheNearestValue) {
  // The fixed seed makes a failure repeatable, and the failing share count is printed with it.
  vt::FixtureRandom random(7);
  for (int i = 0; i < 20000; ++i) {
    // The two bounds try different kinds of rounding. Up to 10^8 shares the thousands have a
    // fraction that a float may not hold; up to 10^12 they reach 10^9, well above 2^24 (16777216),
    // where a float can no longer hold every whole number.
    const long long shares = random.Below(i % 2 ? 1'000'000'000'000LL : 100'000'000LL);
    // The expected value goes from shares to decimal text and from the text to a float, a route
    // separate from the arithmetic under test, so an error in one is not repeated in the other.
    EXPECT_EQ(std::bit_cast<uint32_t>(dt::ThousandsOfShares(static_cast<double>(shares))),
              std::bit_cast<uint32_t>(vt::FloatOf(vt::ThousandsText(shares))))
        << shares;
  }
  EXPECT_EQ(dt::ThousandsOfShares(0), 0.0f);
}

// ---- Whole files: the fixture's two weeks of March 2024, in each form

struct FormCase {
  // The form says how the bars are written and the zone how they are read back. For a form whose
  // times carry no offset the two must belong together, as London times and Europe/London do.
  vt::BarsForm form;
  const char* zone;
};

class BarsFixtureForm : public ::testing::TestWithParam<FormCase> {};

// The expected readings come from the bars before they are written as CSV, so they cannot depend
// on the form: each form must lead back to the same days. The test then checks by hand a few facts
// about the closed day, the half day and the notes.
TEST_P(BarsFixtureForm, GivesTheReadingsAndVolumesOfEveryDay) {
  const vt::BarsCalendar calendar = vt::TwoWeeksOfMarch2024();
  const std::vector<vt::Bar> bars = vt::MinuteBars(calendar, 20240304);
  dt::BarsOptions options;
  options.zone = GetParam().zone;
  const dt::BarsRead read = Read(vt::BarsCsv(GetParam().form, bars), options);
  const auto expected = vt::ExpectedReadings(bars);
  ExpectReadings(read, expected);

  // Nine trading days: the closed Wednesday has none; the half day's afternoon is closed.
  EXPECT_EQ(read.days.size(), 9u);
  // 4 to 15 March 2024 holds ten weekdays, and one closed day leaves nine. A day without bars must
  // be missing from the map rather than stand there with empty readings.
  EXPECT_EQ(read.days.count(vt::Day{std::chrono::March / 6 / 2024}), 0u);
  const dt::DayReadings& friday = read.days.at(vt::Day{std::chrono::March / 15 / 2024});
  // Index 4 is the 13:00 reading, the last one of the half day, so 14:00, 15:00 and 16:00 (5 to 7)
  // are closed. Volumes run one index behind: number 4 is the period from 13:00 to 14:00, so 4 to
  // 6 are zero.
  for (size_t k = 5; k < 8; ++k) EXPECT_FALSE(friday.readings[k]) << "reading " << k + 1;
  for (size_t k = 4; k < 7; ++k) EXPECT_EQ(friday.volumes[k], 0.0f) << "volume " << k + 1;
  ASSERT_TRUE(friday.readings[4]);  // 13:00, the close of the bar 12:59 to 13:00

  // Exactly one note means the half day of 15 March is not reported as an early close: it shows
  // only through bars that stop at 13:00, unlike the half days of the year test below, which the
  // reader names.
  ASSERT_EQ(read.notes.size(), 1u);
  EXPECT_EQ(read.notes[0], std::to_string(OutsideHours(bars)) +
                               " bars outside the trading hours (9:30 to 16:00 New York time) passed over");
}

INSTANTIATE_TEST_SUITE_P(Forms, BarsFixtureForm,
                         ::testing::Values(FormCase{vt::BarsForm::kOffsets, "America/New_York"},
                                           FormCase{vt::BarsForm::kZulu, "America/New_York"},
                                           FormCase{vt::BarsForm::kDatetimeAdjClose, "America/New_York"},
                                           FormCase{vt::BarsForm::kDateAndTime, "America/New_York"},
                                           FormCase{vt::BarsForm::kLondonDateAndTime, "Europe/London"}));

// The weeks of 2045's changes, New York's (12 March, 5 November) and Berlin's (26 March, 29
// October), long past the changes the zone files list.
struct FarCase {
  vt::BarsForm form;
  const char* zone;
  vt::Day first, last;
};

// Each case covers whole weeks around both changes of one season, including the stretch between
// them when Berlin is five hours ahead of New York instead of six. A fixed difference between the
// zones would therefore move some of the days by an hour.
class BarsFarYears : public ::testing::TestWithParam<FarCase> {};

TEST_P(BarsFarYears, FollowTheZonesRules) {
  vt::BarsCalendar calendar;
  calendar.first = GetParam().first;
  calendar.last = GetParam().last;
  calendar.missing_per_mille = 10;
  const std::vector<vt::Bar> bars = vt::MinuteBars(calendar, 2045);
  dt::BarsOptions options;
  options.zone = GetParam().zone;
  ExpectReadings(Read(vt::BarsCsv(GetParam().form, bars), options), vt::ExpectedReadings(bars));
}

// Both dates are Mondays. Adding 25 days to the first reaches Friday 31 March, and adding 18 to
// the second reaches Friday 10 November, so each span has trading days before, between and after
// the two changes.
const vt::Day kMarch2045{std::chrono::March / 6 / 2045}, kOctober2045{std::chrono::October / 23 / 2045};

// The forms with an offset or Z are read with UTC as their zone on purpose. Their stamps are
// complete, so the option must not matter; if it replaced the written offset, readings would move
// by hours and the comparison would fail.
INSTANTIATE_TEST_SUITE_P(
    Weeks2045, BarsFarYears,
    ::testing::Values(FarCase{vt::BarsForm::kOffsets, "UTC", kMarch2045, kMarch2045 + days{25}},
                      FarCase{vt::BarsForm::kZulu, "UTC", kMarch2045, kMarch2045 + days{25}},
                      FarCase{vt::BarsForm::kBerlinDateAndTime, "Europe/Berlin", kMarch2045, kMarch2045 + days{25}},
                      FarCase{vt::BarsForm::kOffsets, "UTC", kOctober2045, kOctober2045 + days{18}},
                      FarCase{vt::BarsForm::kZulu, "UTC", kOctober2045, kOctober2045 + days{18}},
                      FarCase{vt::BarsForm::kBerlinDateAndTime, "Europe/Berlin", kOctober2045,
                              kOctober2045 + days{18}}));

TEST(BarsFixtureYear, AYearOfMinutesWithItsHolidaysAndHalfDays) {
  const vt::BarsCalendar calendar = vt::Year2024();
  const std::vector<vt::Bar> bars = vt::MinuteBars(calendar, 2024);
  const dt::BarsRead read = Read(vt::BarsCsv(vt::BarsForm::kZulu, bars));
  ExpectReadings(read, vt::ExpectedReadings(bars));
  // 2024 has 262 weekdays, being a leap year that begins on a Monday.
  EXPECT_EQ(read.days.size(), 252u);  // the weekdays of 2024 less ten holidays
  // The whole list is compared, so a second note would fail too. The shares are 0.0 % because
  // these bars already stop at 13:00: the reader names its early closes even when there was
  // nothing to pass over.
  EXPECT_EQ(read.notes, std::vector<std::string>{"early closes at 13:00, their bars from 13:00 to 16:00 passed over "
                                                 "(the share of the day's volume): 2024-07-03 (0.0 %), 2024-11-29 "
                                                 "(0.0 %), 2024-12-24 (0.0 %); --no-early-close reads a day whole"});
  for (const vt::Day half : {vt::Day{std::chrono::July / 3 / 2024}, vt::Day{std::chrono::November / 29 / 2024}}) {
    EXPECT_TRUE(read.days.at(half).readings[4]);
    EXPECT_FALSE(read.days.at(half).readings[5]);
  }
}

// The half days of 2024 with the extended-hours trades of their afternoons: the readings end at
// 13:00, as on any half day, unless the day is said to be a whole one.
TEST(BarsHalfDays, EndAt1300ThoughBarsFollow) {
  vt::BarsCalendar calendar = vt::Year2024();
  // Starting in July shortens the file and still keeps all three half days of the year: 3 July, 29
  // November and 24 December.
  calendar.first = vt::Day{std::chrono::July / 1 / 2024};
  calendar.extended = 30;
  calendar.after_half_days = true;
  const std::vector<vt::Bar> bars = vt::MinuteBars(calendar, 7);
  const dt::BarsRead read = Read(vt::BarsCsv(vt::BarsForm::kOffsets, bars));
  // The expected readings need the closing times here. The bars go on after 13:00, so without the
  // map the fixture would count trades that the reader must leave out.
  ExpectReadings(read, vt::ExpectedReadings(bars, calendar.closes_at));
  std::string shares;  // of each half day's volume within the trading hours, from 13:00
  // Builds the list of the expected note from the bars themselves. The map runs in order of day,
  // which is also the order in which the reader names the days.
  for (const auto& [day, close_at] : calendar.closes_at) {
    double passed = 0, all = 0;
    for (const vt::Bar& b : bars) {
      // Only bars from 9:30 up to 16:00 enter either sum. Those earlier or later belong to the
      // note on bars outside the trading hours, and counting them in the total would make the
      // share too small.
      if (b.day != day || b.start < 9 * 60 + 30 || b.start >= 16 * 60) continue;
      all += static_cast<double>(b.shares);
      // The comparison includes the close itself, so a bar that starts at 13:00 is passed over,
      // while the one from 12:59 to 13:00 still counts for the day.
      if (b.start >= close_at) passed += static_cast<double>(b.shares);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s%s (%.1f %%)", shares.empty() ? "" : ", ", vt::DayText(day).c_str(),
                  100 * passed / all);
    shares += text;
  }
  // There are two notes here because the extended-hours bars bring one of their own; the early
  // closes come second.
  ASSERT_EQ(read.notes.size(), 2u);
  EXPECT_EQ(read.notes[1], "early closes at 13:00, their bars from 13:00 to 16:00 passed over (the share of the day's "
                           "volume): " + shares + "; --no-early-close reads a day whole");

  dt::BarsOptions whole;
  const vt::Day black_friday{std::chrono::November / 29 / 2024};
  // Takes one day off the reader's list of early closes, and the expected map below loses the same
  // day. 29 November must then read through to 16:00 while the other two half days still end at
  // 13:00, which shows that the exception reaches no further than its day.
  whole.early_closes.Remove(black_friday);
  std::map<vt::Day, int> two_halves = calendar.closes_at;
  two_halves.erase(black_friday);
  ExpectReadings(Read(vt::BarsCsv(vt::BarsForm::kOffsets, bars), whole), vt::ExpectedReadings(bars, two_halves));
}

// ---- Longer bars, stamped with their start or (--bar-end) their end

struct LengthCase {
  int length;
  bool bar_end;
};

class BarsLength : public ::testing::TestWithParam<LengthCase> {};

// The minute bars are merged first and the expected readings are taken from the merged bars, so a
// bar that straddles a reading time is treated alike on both sides.
TEST_P(BarsLength, GiveTheReadingsOfTheBarsThatEndWithinEachPeriod) {
  const vt::BarsCalendar calendar = vt::TwoWeeksOfMarch2024();
  const std::vector<vt::Bar> bars = vt::LongerBars(vt::MinuteBars(calendar, 99), GetParam().length);
  dt::BarsOptions options;
  options.bar_end = GetParam().bar_end;
  // Writing and reading get the same bar_end. If they differed, each bar would be placed one
  // length too early or too late, the mistake the BarsMistake cases provoke.
  const dt::BarsRead read = Read(vt::BarsCsv(vt::BarsForm::kOffsets, bars, GetParam().bar_end), options);
  ExpectReadings(read, vt::ExpectedReadings(bars));
  // An hourly bar on the clock hour runs from 9:00 to 10:00 and so begins before the opening. It
  // lies outside the hours, leaving the first two readings empty; the next bar, 10:00 to 11:00,
  // gives the 11:00 reading. The note must come last, after the one on bars passed over.
  if (GetParam().length == 60) {  // no hourly bar lies within 9:30 to 10:00
    for (const auto& [day, readings] : read.days) EXPECT_FALSE(readings.readings[0] || readings.readings[1]);
    EXPECT_EQ(read.notes.back(), "9 days of hourly bars on the clock hour: no bar lies within 9:30 to 10:00, so the "
                                 "opening and the 10:00 reading stay empty (30- or 1-minute bars give them)");
  }
}

// Stamps that would move every reading are refused with what mends them, unless the bars are
// to be taken as stamped.
struct MistakeCase {
  // stamped_at_end says how the file is written and bar_end how it is read; the first four cases
  // set them against each other. In the last two they agree, and it is the zone that does not fit
  // the times.
  const char* name;
  vt::BarsForm form;
  bool stamped_at_end, bar_end;
  int before, after;  // minutes of extended hours
  const char* zone;
  const char* why;
};

class BarsMistake : public ::testing::TestWithParam<MistakeCase> {};

// Each file is read twice. The first read must refuse it as a whole, naming the option that mends
// it; the second takes the same text with as_stamped, where only acceptance is checked, since the
// readings are then knowingly out of place.
TEST_P(BarsMistake, IsRefusedWithItsMending) {
  const MistakeCase& c = GetParam();
  vt::BarsCalendar calendar = vt::TwoWeeksOfMarch2024();
  calendar.extended = c.before;
  calendar.extended_after = c.after;
  const std::string csv = vt::BarsCsv(c.form, vt::LongerBars(vt::MinuteBars(calendar, 3), 5), c.stamped_at_end);
  dt::BarsOptions options;
  options.bar_end = c.bar_end;
  options.zone = c.zone;
  EXPECT_EQ(Report(Read(csv, options)), std::string("velmorance-data: bars.csv: ") + c.why +
                                            "; --as-stamped takes the bars as they are stamped; nothing written\n");
  options.as_stamped = true;
  const dt::BarsRead taken = Read(csv, options);
  EXPECT_TRUE(taken.ok()) << Report(taken);
}

// The closed Wednesday has empty rows at both 9:30 and 16:00, which taken as a day would look
// stamped neither with starts nor with ends. The evidence has to come from days with prices, so
// the warning about end stamps must still appear.
TEST(BarsMistake, AHolidayOfEmptyBarsHidesNone) {
  vt::BarsCalendar calendar = vt::TwoWeeksOfMarch2024();
  calendar.extended = 0;
  std::string csv = vt::BarsCsv(vt::BarsForm::kOffsets, vt::LongerBars(vt::MinuteBars(calendar, 3), 5), true);
  // Both ends are included, giving 79 rows, each a stamp and five empty fields to match the six
  // columns. They are added after the last bar of 15 March, so the rows of the file are not in
  // order of day either.
  for (int minute = 9 * 60 + 30; minute <= 16 * 60; minute += 5) {  // the closed Wednesday, as some vendors write it
    csv += "2024-03-06T" + vt::ClockText(minute, true) + "-05:00,,,,,\n";
  }
  EXPECT_NE(Report(Read(csv)).find("the bars seem to be stamped with the end of their interval"), std::string::npos)
      << Report(Read(csv));
}

// With 330 minutes before the opening and 240 after the close, bars run from 4:00 to 20:00, which
// is why the messages also speak of a whole hour. The zone cases show two shifts because New York
// changed its clocks between the two weeks: its 9:30 is 14:30 in London in the first and 13:30 in
// the second.
INSTANTIATE_TEST_SUITE_P(
    Stamps, BarsMistake,
    ::testing::Values(
        MistakeCase{"EndsWithoutBarEnd", vt::BarsForm::kOffsets, true, false, 0, 0, "America/New_York",
                    "the first bar of most days is stamped a bar after the opening or a whole hour, and the last one at the "
                    "close or a whole hour: the bars seem to be stamped with the end of their interval, which "
                    "--bar-end reads"},
        MistakeCase{"EndsWithoutBarEndExtended", vt::BarsForm::kOffsets, true, false, 330, 240, "America/New_York",
                    "the first bar of most days is stamped a bar after the opening or a whole hour, and the last one at the "
                    "close or a whole hour: the bars seem to be stamped with the end of their interval, which "
                    "--bar-end reads"},
        MistakeCase{"StartsWithBarEnd", vt::BarsForm::kZulu, false, true, 0, 0, "America/New_York",
                    "the first bar of most days is stamped at the opening or a whole hour, and the last one a bar before "
                    "the close or a whole hour: the bars seem to be stamped with the start of their interval, which is "
                    "read without --bar-end"},
        MistakeCase{"StartsWithBarEndExtended", vt::BarsForm::kZulu, false, true, 330, 240, "America/New_York",
                    "the first bar of most days is stamped at the opening or a whole hour, and the last one a bar before "
                    "the close or a whole hour: the bars seem to be stamped with the start of their interval, which is "
                    "read without --bar-end"},
        MistakeCase{"LondonAsNewYork", vt::BarsForm::kLondonDateAndTime, false, false, 0, 0, "America/New_York",
                    "no day has a bar from its opening, while the bars moved 5 hours earlier or 4 hours earlier would give most "
                    "days a bar from the opening and one to 16:00: the times seem to be of another zone than "
                    "America/New_York, where times without a UTC offset are read; --tz names the zone they are in "
                    "(stamps with a UTC offset or Z are exact)"},
        MistakeCase{"NewYorkAsUtc", vt::BarsForm::kDateAndTime, true, true, 0, 0, "UTC",
                    "no day has a bar to 16:00, while the bars moved 4 hours later or 5 hours later would give most days "
                    "a bar from the opening and one to 16:00: the times seem to be of another zone than UTC, where "
                    "times without a UTC offset are read; --tz names the zone they are in (stamps with a UTC offset "
                    "or Z are exact)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lengths up to 30 are divisors of 30, so bars counted from 9:30 have one ending at 10:00 and then
// one on each hour. Sixty does not divide 30 and works only because its bars start on the clock
// hour.
INSTANTIATE_TEST_SUITE_P(Lengths, BarsLength,
                         ::testing::Values(LengthCase{2, false}, LengthCase{3, true}, LengthCase{5, false},
                                           LengthCase{5, true}, LengthCase{10, false}, LengthCase{10, true},
                                           LengthCase{15, false}, LengthCase{15, true}, LengthCase{30, false},
                                           LengthCase{30, true}, LengthCase{60, false}, LengthCase{60, true}));

// Bars whose ends miss some reading times are refused, each day with the length seen and the
// lengths that fit.
struct MisfitCase {
  int length;
  int anchor;  // a bar starts a whole number of lengths from it
  bool bar_end;
  const char* why;
};

// The common tail of the misfit messages, joined to the part that each case expects.
constexpr const char* kFit = "; the readings are at 10:00, 11:00, ... 16:00: bars of 1, 2, 3, 5, 6, 10, 15 or 30 minutes "
                             "fit, or 60 minutes on the hour";

class BarsMisfit : public ::testing::TestWithParam<MisfitCase> {};

// The nine days share one misfit and are reported once, under the first of them, rather than row
// by row.
TEST_P(BarsMisfit, IsRefusedNamingTheLengths) {
  const MisfitCase& c = GetParam();
  const std::vector<vt::Bar> bars =
      vt::LongerBars(vt::MinuteBars(vt::TwoWeeksOfMarch2024(), 5), c.length, c.anchor);
  dt::BarsOptions options;
  options.bar_end = c.bar_end;
  const std::string report = Report(Read(vt::BarsCsv(vt::BarsForm::kOffsets, bars, c.bar_end), options));
  // One line for the nine days (line 2 lies before the opening), then the summary.
  const size_t end = report.find('\n');
  EXPECT_EQ(report.substr(0, end), std::string("bars.csv:3: 2024-03-04 and 8 more days: ") + c.why + kFit);
  // The number of rows differs from length to length, so only the beginning and end of the summary
  // are compared. Counting a single line break makes sure that no further refusal stands between
  // them.
  const std::string rest = report.substr(end + 1);
  EXPECT_TRUE(rest.starts_with("velmorance-data: ") && rest.ends_with(" rows cannot be placed; nothing written\n") &&
              std::count(rest.begin(), rest.end(), '\n') == 1)
      << report;
}

// Bars of 20 minutes from 9:30 end at 9:50 and 10:10, stepping over 10:00. Those of 45 and 90
// minutes do meet 11:00 but miss 10:00, and one missed reading is enough to refuse them. The
// 120-minute bars, anchored at midnight, end on even hours and miss 11:00.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BarsMisfit,
    ::testing::Values(
        MisfitCase{20, 570, false, "20-minute bars starting at 09:30, 09:50, ... end at 09:50, 10:10, ..."},
        MisfitCase{40, 570, false, "40-minute bars starting at 09:30, 10:10, ... end at 10:10, 10:50, ..."},
        MisfitCase{45, 570, false, "45-minute bars starting at 09:30, 10:15, ... end at 10:15, 11:00, ..."},
        MisfitCase{45, 570, true, "45-minute bars ending at 10:15, 11:00, ... (--bar-end)"},
        MisfitCase{90, 570, false, "90-minute bars starting at 09:30, 11:00, ... end at 11:00, 12:30, ..."},
        MisfitCase{120, 0, false, "120-minute bars starting at 10:00, 12:00, ... end at 12:00, 14:00, ..."}),
    [](const auto& info) { return std::to_string(info.param.length) + (info.param.bar_end ? "End" : "Start"); });

TEST(BarsLength, AHalfHourThenHourlyBarsGiveEveryReading) {
  // 9:30 to 10:00, then 10:00 to 11:00 ... 15:00 to 16:00: the bars are 30 minutes apart.
  std::string csv = "timestamp,open,high,low,close,volume\n";
  // The prices and volumes are made from the start minute, so a misplaced value tells which bar it
  // came from: the bar at 570 opens at 570.5, closes at 570.25 and has 570000 shares, read as 570
  // thousands. High and low are 0, which the reader accepts.
  for (int start : {570, 600, 660, 720, 780, 840, 900}) {
    csv += "2024-03-04T" + vt::ClockText(start, true) + "-05:00," + std::to_string(start) + ".5,0,0," +
           std::to_string(start) + ".25," + std::to_string(start) + "000\n";
  }
  const dt::BarsRead read = Read(csv);
  ASSERT_TRUE(read.ok()) << Report(read);
  const dt::DayReadings& day = read.days.at(vt::Day{std::chrono::March / 4 / 2024});
  // Only the opening comes from an open price; the seven readings after it are the closes of the
  // seven bars, in order.
  EXPECT_EQ(*day.readings[0], 570.5f);
  const int starts[] = {570, 600, 660, 720, 780, 840, 900};
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(*day.readings[k + 1], static_cast<float>(starts[k]) + 0.25f);
    EXPECT_EQ(day.volumes[k], static_cast<float>(starts[k]));
  }
}

TEST(BarsLength, HourlyBarsStampedAtHalfPastAreRefusedSayingWhy) {
  std::string csv = "Datetime,Open,High,Low,Close,Volume\n";
  for (const char* day : {"2024-03-04", "2024-03-05"}) {
    // Gives seven bars a day, from 9:30 to 15:30, so the two days make the 14 rows of the summary.
    // Their ends fall at half past, where there is no reading.
    for (int start = 570; start < 960; start += 60) {
      csv += std::string(day) + " " + vt::ClockText(start, true) + "-05:00,1,1,1,1,100\n";
    }
  }
  const dt::BarsRead read = Read(csv);
  EXPECT_FALSE(read.ok());
  const std::string why =
      ": hourly bars starting at 09:30, 10:30, ... end at 10:30, 11:30, ...; the readings are at 10:00, 11:00, ... "
      "16:00: 30- or 1-minute bars give them\n";
  EXPECT_EQ(Report(read), "bars.csv:2: 2024-03-04 and 1 more day" + why +
                              "velmorance-data: 14 rows cannot be placed; nothing written\n");

  dt::BarsOptions end;  // the same stamps read as ends: the bars still end at half past
  end.bar_end = true;
  // Read as ends, the 9:30 stamp closes a bar that lies before the opening, so the message begins
  // with 10:30.
  EXPECT_NE(Report(Read(csv, end)).find("hourly bars ending at 10:30, 11:30, ... (--bar-end); the readings are at "
                                        "10:00, 11:00, ... 16:00: 30- or 1-minute bars give them"),
            std::string::npos);
}

TEST(BarsLength, FiveMinuteBarsOffTheGridAreRefused) {
  std::string csv = "timestamp,open,high,low,close,volume\n";
  // Five minutes is a length that fits, but the phase is wrong: counted from 9:32 the ends are
  // 9:57 and 10:02, with none at 10:00. The message therefore shows the times and hints at
  // --bar-end instead of listing lengths.
  for (int start = 572; start < 620; start += 5) csv += "2024-03-04T" + vt::ClockText(start, true) + "-05:00,1,1,1,1,1\n";
  EXPECT_NE(Report(Read(csv)).find("5-minute bars starting at 09:32, 09:37, ... end at 09:37, 09:42, ...; the readings "
                                   "are at 10:00, 11:00, ... 16:00 (--bar-end reads bars stamped with the end of their "
                                   "interval)"),
            std::string::npos);
}

// A single bar has no neighbour to measure its length by. Monday's two bars are one minute apart,
// and with that length Tuesday's bar from 9:59 ends at 10:00, so it gives that reading and 7
// thousand shares. When no day has two bars, nothing can be borrowed and the row is refused.
TEST(BarsLength, ADayOfOneBarTakesTheLengthOfTheOthers) {
  const std::string header = "date,time,open,high,low,close,volume\n";
  const std::string two_days = header +
                               "2024-03-04,09:30,10,0,0,11,5000\n"
                               "2024-03-04,09:31,12,0,0,13,5000\n"
                               "2024-03-05,09:59,20,0,0,21,7000\n";
  dt::BarsRead read = Read(two_days);
  ASSERT_TRUE(read.ok()) << Report(read);
  const dt::DayReadings& tuesday = read.days.at(vt::Day{std::chrono::March / 5 / 2024});
  EXPECT_FALSE(tuesday.readings[0]);  // no bar starts at 9:30
  EXPECT_EQ(*tuesday.readings[1], 21.0f);
  EXPECT_EQ(tuesday.volumes[0], 7.0f);

  read = Read(header + "2024-03-04,09:30,10,0,0,11,5000\n");
  EXPECT_EQ(Report(read),
            "bars.csv:2: 2024-03-04: a bar whose length cannot be told: no day holds two bars\nvelmorance-data: 1 row "
            "cannot be placed; nothing written\n");
}

// ---- Columns

TEST(BarsColumns, AFileWithoutVolumesGivesVolume0WithANote) {
  // The header mixes cases, spaces and column order and has an extra column, so columns must be
  // found by name and not by position. Trades is not taken for a volume.
  const dt::BarsRead read = Read(
      "TIME , Open,DATE,Close,Trades\n"
      "09:30,38000.5,2024-03-04,38001.25,17\n"
      "09:31,38001.25,2024-03-04,37999,3\n");
  ASSERT_TRUE(read.ok()) << Report(read);
  const dt::DayReadings& day = read.days.begin()->second;
  EXPECT_EQ(*day.readings[0], 38000.5f);
  // The last bar ends at 9:32, yet its close is the 10:00 reading: a period takes the last bar
  // that ends within it and does not need one that ends on the hour.
  EXPECT_EQ(*day.readings[1], 37999.0f);
  for (float v : day.volumes) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(read.notes, std::vector<std::string>{"no volume column: every volume is 0"});
}

// Without a time column beside it, a date column has to hold full timestamps. Both bars fall in
// the first period, and 1500 + 1500 shares make 3 thousands.
TEST(BarsColumns, ADateColumnAloneHoldsTimestamps) {
  const dt::BarsRead read = Read("Date,Open,High,Low,Close,Volume\n2024-03-04 09:30:00-05:00,1,1,1,2,1500\n"
                                 "2024-03-04 09:31:00-05:00,2,2,2,3,1500\n");
  ASSERT_TRUE(read.ok()) << Report(read);
  EXPECT_EQ(read.days.begin()->second.volumes[0], 3.0f);
}

// ---- Files as vendors write them: two bars of a day, the opening and the 10:00 reading

struct VendorCase {
  const char* name;
  const char* csv;
  const char* day;                  // YYYY-MM-DD
  float opening, ten, volume;       // the opening, the 10:00 reading and its volume
  std::vector<std::string> notes;
};

class BarsVendorForm : public ::testing::TestWithParam<VendorCase> {};

// The default options are used, so forms without an offset, such as 093000 beside a date, show
// that such times are read as New York's. Readings are compared as optionals: an empty one fails
// the check without being dereferenced.
TEST_P(BarsVendorForm, IsRead) {
  const VendorCase& c = GetParam();
  const dt::BarsRead read = Read(c.csv);
  ASSERT_TRUE(read.ok()) << Report(read);
  ASSERT_EQ(read.days.size(), 1u);
  EXPECT_EQ(vt::DayText(read.days.begin()->first), c.day);
  const dt::DayReadings& day = read.days.begin()->second;
  EXPECT_EQ(day.readings[0], c.opening);
  EXPECT_EQ(day.readings[1], c.ten);
  EXPECT_EQ(day.volumes[0], c.volume);
  EXPECT_EQ(read.notes, c.notes);
}

// In EmptyBars four rows lack both prices, written as nothing, NaN, nan or null, with a volume
// that is empty, null or 0. The row of 5 March is one of them and must not create a day, which the
// test's demand for exactly one day checks. The bars around the gap still give 500 + 1500 shares,
// or 2 thousands.
INSTANTIATE_TEST_SUITE_P(
    Forms, BarsVendorForm,
    ::testing::Values(
        VendorCase{"Bracketed",
                   "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n"
                   "DJI,1,20240304,093000,10,11,9,10.5,1000\nDJI,1,20240304,093100,10.5,12,10,11.5,2000\n",
                   "2024-03-04", 10, 11.5f, 3, {}},
        VendorCase{"ShortNames", "\"Date Time\",'O',H,L,C,V\n2024-03-04 09:30:00-05:00,10,0,0,10.5,1000\n"
                   "2024-03-04 09:31:00-05:00,10.5,0,0,11.5,2000\n", "2024-03-04", 10, 11.5f, 3, {}},
        VendorCase{"Vol", "timestamp,open,close,vol\n2024-03-04T14:30Z,1,2,500\n2024-03-04T14:31Z,2,3,1500\n",
                   "2024-03-04", 1, 3, 2, {}},
        VendorCase{"TimeHoldingDates", "Time,Open,Close,Volume\n2024-03-04T14:30:00Z,1,2,500\n"
                   "2024-03-04T14:31:00Z,2,3,1500\n", "2024-03-04", 1, 3, 2, {}},
        VendorCase{"UnixSeconds1985", "timestamp,open,close,volume\n497021400,1,2,500\n497021460,2,3,1500\n",
                   "1985-10-01", 1, 3, 2, {}},
        VendorCase{"UnixMilliseconds", "timestamp,open,close,volume\n1709562600000,1,2,500\n1709562660000,2,3,1500\n",
                   "2024-03-04", 1, 3, 2, {}},
        VendorCase{"DayFirstDots", "date,time,open,close,volume\n04.03.2024,09:30,1,2,500\n04.03.2024,09:31,2,3,1500\n",
                   "2024-03-04", 1, 3, 2, {}},
        VendorCase{"EmptyBars",
                   "timestamp,open,high,low,close,volume\n2024-03-04T14:30Z,1,1,1,2,500\n2024-03-04T14:31Z,,,,,\n"
                   "2024-03-04T14:32Z,NaN,NaN,NaN,NaN,0\n2024-03-04T14:33Z,nan,,,null,\n2024-03-04T14:34Z,2,2,2,3,1500\n"
                   "2024-03-05T14:30Z,null,null,null,null,0\n",
                   "2024-03-04", 1, 3, 2, {"4 empty bars (no open and no close) passed over"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What cannot be placed, by line

struct BadCase {
  const char* name;
  const char* rows;    // after a header and two good bars (lines 2 and 3)
  const char* report;  // the first line of the report
};

class BarsBadRow : public ::testing::TestWithParam<BadCase> {};

// The two good bars before the bad row settle the one-minute length, so the refusal can come only
// from the row of the case. One bad row is enough to hold back the whole file.
TEST_P(BarsBadRow, IsListedByItsLine) {
  const std::string csv = std::string("timestamp,open,high,low,close,volume\n") +
                          "2024-03-04T09:30:00-05:00,10,10,10,10,100\n"
                          "2024-03-04T09:31:00-05:00,10,10,10,10,100\n" +
                          GetParam().rows;
  const dt::BarsRead read = Read(csv);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.refused.rows(), 1);
  const std::string report = Report(read);
  EXPECT_EQ(report.substr(0, report.find('\n')), GetParam().report);
  EXPECT_EQ(report.substr(report.find('\n') + 1), "velmorance-data: 1 row cannot be placed; nothing written\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarsBadRow,
    ::testing::Values(
        BadCase{"FieldCount", "2024-03-04T09:32:00-05:00,1,2,3\n",
                "bars.csv:4: expected 6 fields, as the header names, found 4"},
        BadCase{"Semicolons", "2024-03-04T09:32:00-05:00;1;2;3;4;5\n",
                "bars.csv:4: expected 6 fields, as the header names, found 1: the fields seem to be separated by ';' "
                "where this form takes ','"},
        BadCase{"NoTimestamp", "yesterday,1,1,1,1,1\n",
                "bars.csv:4: \"yesterday\" is not a timestamp (YYYY-MM-DDTHH:MM:SS, with Z, a UTC offset such as "
                "-05:00, or neither for a time of the --tz zone; or Unix seconds or milliseconds)"},
        BadCase{"PartMinute", "2024-03-04T09:32:00.5-05:00,1,1,1,1,1\n",
                "bars.csv:4: \"2024-03-04T09:32:00.5-05:00\" (2024-03-04 09:32 New York time) is not on a whole "
                "minute, where bars start and end"},
        BadCase{"SecondBar", "2024-03-04T14:31:00Z,1,1,1,1,1\n",
                "bars.csv:4: a second bar at 2024-03-04 09:31 New York time (the first is on line 3)"},
        BadCase{"Saturday", "2024-03-09T10:00:00-05:00,1,1,1,1,1\n",
                "bars.csv:4: 2024-03-09 10:00 New York time is on a Saturday, not a weekday"},
        BadCase{"EmptyOpen", "2024-03-04T09:32:00-05:00,,1,1,1,1\n", "bars.csv:4: open is empty"},
        BadCase{"EmptyPricesWithVolume", "2024-03-04T09:32:00-05:00,,,,,100\n", "bars.csv:4: open is empty"},
        BadCase{"NullClose", "2024-03-04T09:32:00-05:00,1,1,1,null,1\n", "bars.csv:4: close \"null\" is not a number"},
        BadCase{"WordClose", "2024-03-04T09:32:00-05:00,1,1,1,n/a,1\n", "bars.csv:4: close \"n/a\" is not a number"},
        BadCase{"ZeroClose", "2024-03-04T09:32:00-05:00,1,1,1,0,1\n", "bars.csv:4: close \"0\" is not above 0"},
        BadCase{"NanOpen", "2024-03-04T09:32:00-05:00,nan,1,1,1,1\n", "bars.csv:4: open \"nan\" is not finite"},
        BadCase{"NegativeVolume", "2024-03-04T09:32:00-05:00,1,1,1,1,-5\n", "bars.csv:4: volume \"-5\" is negative"},
        BadCase{"HugeVolume", "2024-03-04T09:32:00-05:00,1,1,1,1,1e16\n",
                "bars.csv:4: volume \"1e16\" is more shares than a bar can hold (10^15)"},
        BadCase{"Year2050", "2050-01-04T10:00:00-05:00,1,1,1,1,1\n",
                "bars.csv:4: 1 row (line 4) lies in a week of 2050 (a week belongs to the year of its Thursday); the "
                "program looks only for 1982 to 2049"},
        BadCase{"Year1981", "1982-01-01T10:00:00-05:00,1,1,1,1,1\n",
                "bars.csv:4: 1 row (line 4) lies in a week of 1981 (a week belongs to the year of its Thursday); the "
                "program looks only for 1982 to 2049"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stamp must still be readable, since it decides whether the bar is outside. The bar at 16:00
// starts at the close and is out, though the reading of that hour exists.
TEST(BarsBadRow, OutsideTheHoursBarsArePassedOverUnread) {
  // Bad values in a bar before 9:30 or from 16:00 do not matter: it is not read.
  const dt::BarsRead read = Read(
      "timestamp,open,high,low,close,volume\n"
      "2024-03-04T09:29:00-05:00,x,x,x,x,x\n"
      "2024-03-04T09:30:00-05:00,1,1,1,2,1000\n"
      "2024-03-04T09:31:00-05:00,2,2,2,3,1000\n"
      "2024-03-04T16:00:00-05:00,x,x,x,x,x\n");
  ASSERT_TRUE(read.ok()) << Report(read);
  EXPECT_EQ(read.notes, std::vector<std::string>{
                            "2 bars outside the trading hours (9:30 to 16:00 New York time) passed over"});
}

TEST(BarsBadRow, TheFirst20AreListedThenACount) {
  std::string csv = "timestamp,open,high,low,close,volume\n";
  for (int i = 0; i < 30; ++i) csv += "2024-03-04T10:" + std::to_string(10 + i) + ":00-05:00,1,1,1,1,oops\n";
  const std::string report = Report(Read(csv));
  EXPECT_NE(report.find("bars.csv:21: volume \"oops\" is not a number\n"), std::string::npos);
  EXPECT_EQ(report.find("bars.csv:22:"), std::string::npos);
  EXPECT_NE(report.find("bars.csv: and 10 more refused rows (the first 20 are listed)\n"
                        "velmorance-data: 30 rows cannot be placed; nothing written\n"),
            std::string::npos);
}

// ---- Files that cannot be read at all

struct FailCase {
  const char* name;
  const char* zone;
  const char* csv;
  const char* report;
};

class BarsFailure : public ::testing::TestWithParam<FailCase> {};

// These failures concern the file or the options as a whole, so no day may come back, not even in
// part, and the complete report is compared.
TEST_P(BarsFailure, IsSaidAndNothingIsRead) {
  dt::BarsOptions options;
  options.zone = GetParam().zone;
  const dt::BarsRead read = Read(GetParam().csv, options);
  EXPECT_FALSE(read.ok());
  EXPECT_TRUE(read.days.empty());
  EXPECT_EQ(Report(read), GetParam().report);
}

// UnknownZone has a header without rows, yet the report names the zone: that is judged first.
// SlashedDates is refused once for the file and not row by row, because 03/04/2024 can be 3 April
// or 4 March and nothing in the rows settles which.
INSTANTIATE_TEST_SUITE_P(
    Files, BarsFailure,
    ::testing::Values(
        FailCase{"UnknownZone", "Mars/Olympus_Mons", "timestamp,open,close\n",
                 "velmorance-data: --tz: no time zone \"Mars/Olympus_Mons\" in the system's zone data (a name such "
                 "as America/New_York, Europe/London or UTC); nothing written\n"},
        FailCase{"Empty", "America/New_York", "",
                 "velmorance-data: bars.csv: the file is empty; expected a header naming the columns timestamp (or "
                 "datetime, or date and time), open, close and volume; nothing written\n"},
        FailCase{"NoHeader", "America/New_York", "2024-03-04T09:30:00Z,1,1,1,1,1\n",
                 "bars.csv:1: expected a header naming the columns timestamp (or datetime, or date and time), open, "
                 "close and volume (in any case; other columns are passed over), found "
                 "\"2024-03-04T09:30:00Z,1,1,1,1,1\"\nvelmorance-data: bars.csv: no header naming the columns "
                 "timestamp (or datetime, or date and time), open, close and volume; nothing written\n"},
        FailCase{"TimeWithoutDate", "America/New_York", "time,open,close\n09:30,1,1\n",
                 "bars.csv:1: expected a header naming the columns timestamp (or datetime, or date and time), open, "
                 "close and volume (in any case; other columns are passed over), found \"time,open,close\": its time "
                 "column holds no dates\nvelmorance-data: bars.csv: no header naming the columns timestamp (or "
                 "datetime, or date and time), open, close and volume; nothing written\n"},
        FailCase{"SlashedDates", "America/New_York",
                 "date,time,open,close\n03/04/2024,09:30,1,1\n03/04/2024,09:31,1,1\n03/05/2024,09:30,1,1\n",
                 "velmorance-data: bars.csv: line 2: \"03/04/2024\" is written NN/NN/YYYY, which may put the day or "
                 "the month first; dates are taken as YYYY-MM-DD (or YYYYMMDD, or DD.MM.YYYY); nothing written\n"},
        FailCase{"CloseTwice", "America/New_York", "Datetime,Close,Open,close\n",
                 "bars.csv:1: the header names the column \"close\" twice (fields 2 and 4)\nvelmorance-data: "
                 "bars.csv: no header naming the columns timestamp (or datetime, or date and time), open, close and "
                 "volume; nothing written\n"},
        FailCase{"OpenQuote", "America/New_York", "timestamp,open,close\n\"2024-03-04T09:30:00Z,1,1\n",
                 "bars.csv:2: a quoted field without its closing quote\nvelmorance-data: bars.csv: cannot be read as "
                 "CSV; nothing written\n"},
        FailCase{"HeaderOnly", "America/New_York", "timestamp,open,close\n",
                 "velmorance-data: bars.csv: no rows after the header; nothing written\n"},
        FailCase{"OnlyAfterHours", "America/New_York", "timestamp,open,close\n2024-03-04T17:00:00-05:00,1,1\n",
                 "velmorance-data: bars.csv: no bar within the trading hours (9:30 to 16:00 New York time); nothing "
                 "written\n"}),
    [](const auto& info) { return std::string(info.param.name); });
