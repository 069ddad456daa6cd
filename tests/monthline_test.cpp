// The month lines of the two plots and the reading of the PlotDate.
#include <gtest/gtest.h>

#include <string>

#include "display/monthline.h"

namespace velmorance {
namespace {

// Checks the text functions in isolation, feeding them literal dates with no plot or screen behind
// them. A date string is first split into month and day; the day sets how far a month line shifts
// and the month picks the names in it. Expected lines are built from these names, each five
// characters wide, so the lengths asserted below depend on that width.
const MonthNameTable kNames = {" Jan ", " Feb ", " Mar ", " Apr ", " May ", " Jun ",
                               " Jul ", " Aug ", " Sep ", " Oct ", " Nov ", " Dec "};

// When readable is false, month and day are placeholders that the test doesn't compare.
struct DateCase {
  std::string text;
  bool readable;
  int month, day;
};

class PlotDateReading : public ::testing::TestWithParam<DateCase> {};

TEST_P(PlotDateReading, TakesMonthAndDayBetweenTheDashes) {
  const DateCase& c = GetParam();
  const auto md = ReadPlotDate(c.text);
  // A mismatch ends the test here, so the fields below are compared only for a date expected to be
  // readable.
  ASSERT_EQ(md.has_value(), c.readable) << c.text;
  if (md) {
    EXPECT_EQ(md->month, c.month) << c.text;
    EXPECT_EQ(md->day, c.day) << c.text;
  }
}

// The month must lie in 1 to 12, so 00, 13 and an empty month are rejected, while a day of 0 is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotDateReading,
    ::testing::Values(DateCase{"01-02-84", true, 1, 2}, DateCase{"12-31-89", true, 12, 31},
                      DateCase{" 5-3-82 ", true, 5, 3},   // blanks before a number are skipped
                      DateCase{"2.5-3.5-85", true, 2, 4},  // rounded, halves to even
                      DateCase{"10--85", true, 10, 0},     // an empty day reads as 0
                      DateCase{"05-10", false, 0, 0},      // no second "-"
                      DateCase{"051082", false, 0, 0},     // no "-" at all
                      DateCase{std::string(8, '\0'), false, 0, 0},  // record past the end
                      DateCase{"13-01-85", false, 0, 0}, DateCase{"00-01-85", false, 0, 0},
                      DateCase{"-01-85", false, 0, 0}));

// D marks an exponent just as E does, an exponent without digits is ignored, and text with no
// leading number gives 0.
TEST(TextValue, ReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(TextValue("  12"), 12);
  EXPECT_DOUBLE_EQ(TextValue("7x"), 7);
  EXPECT_DOUBLE_EQ(TextValue("1.5E1"), 15);
  EXPECT_DOUBLE_EQ(TextValue("2D2"), 200);
  EXPECT_DOUBLE_EQ(TextValue("3E"), 3);
  EXPECT_DOUBLE_EQ(TextValue("-4"), -4);
  EXPECT_DOUBLE_EQ(TextValue(""), 0);
  EXPECT_DOUBLE_EQ(TextValue("ab"), 0);
  EXPECT_DOUBLE_EQ(TextValue("."), 0);
}

// Lead of the 52-week line: 6 - Day / 6, halves to even.
TEST(MonthLine52, LeadRoundsHalvesToEven) {
  // Day 9 gives 6 - 1.5 = 4.5, which goes to 4, while day 15 gives 3.5, which also goes to 4.
  const struct { int day, lead; } cases[] = {{2, 6}, {3, 6}, {9, 4}, {15, 4}, {21, 2}, {27, 2},
                                             {28, 1}, {29, 1}, {30, 1}, {31, 1}, {0, 6}};
  for (const auto& c : cases) EXPECT_EQ(Lead52(c.day), c.lead) << "day " << c.day;
}

TEST(MonthLine52, JanuarySecondStartsAndEndsWithJanuary) {
  const std::string line = MonthLine52("01-02-84", kNames);
  // Lead 6 plus 13 names of 5 characters; the starting month appears again at the end.
  ASSERT_EQ(line.size(), 71u);
  EXPECT_EQ(line, "      " " Jan  Feb  Mar  Apr  May  Jun  Jul  Aug  Sep  Oct  Nov  Dec  Jan ");
}

TEST(MonthLine52, LastDaysOfAMonthLeadOneBlank) {
  const std::string line = MonthLine52("12-31-84", kNames);
  ASSERT_EQ(line.size(), 66u);
  EXPECT_EQ(line, "  Dec  Jan  Feb  Mar  Apr  May  Jun  Jul  Aug  Sep  Oct  Nov  Dec ");
}

// The first date lacks its second dash; the second has month 15.
TEST(MonthLine52, UnreadableDateGivesAnEmptyLine) {
  EXPECT_EQ(MonthLine52("05-1082", kNames), "");
  EXPECT_EQ(MonthLine52("15-10-82", kNames), "");
}

// Lead of the 60-day line: 2.0 - Day * 0.666666, rounded.
TEST(MonthLine60, LeadUsesTheSixDigitConstant) {
  // Day 4 gives 2.0 - 2.666664, rounded to -1; a negative lead means characters cut from the left.
  const struct { int day, lead; } cases[] = {{1, 1}, {2, 1}, {3, 0}, {4, -1}, {15, -8}, {31, -19}};
  for (const auto& c : cases) EXPECT_EQ(Lead60(c.day), c.lead) << "day " << c.day;
}

// One month's stretch of the expected line: 8 + 5 + 8 + 1 = 22 characters, so four make 88.
std::string Piece(const char* name) { return std::string(8, ' ') + name + std::string(8, ' ') + "|"; }

TEST(MonthLine60, DecemberNamesSeptemberToDecember) {
  // Day 3: Lead 0, the whole 88-character line cut to 78.
  const std::string full = Piece(" Sep ") + Piece(" Oct ") + Piece(" Nov ") + Piece(" Dec ");
  ASSERT_EQ(full.size(), 88u);
  EXPECT_EQ(MonthLine60("12-03-84", kNames), full.substr(0, 78));
}

// The three months before January wrap round to the end of the year.
TEST(MonthLine60, JanuaryNamesOctoberToJanuary) {
  // Day 31: Lead -19, so 19 characters go from the left and 69 remain.
  const std::string full = Piece(" Oct ") + Piece(" Nov ") + Piece(" Dec ") + Piece(" Jan ");
  const std::string line = MonthLine60("01-31-85", kNames);
  ASSERT_EQ(line.size(), 69u);
  EXPECT_EQ(line, full.substr(19));
  EXPECT_EQ(line.back(), '|');
}

TEST(MonthLine60, DayOneShiftsRightAndCutsInsideTheFourthMonth) {
  // Lead 1: 89 characters, cut to 78, inside the fourth piece's month name.
  const std::string full = " " + Piece(" Feb ") + Piece(" Mar ") + Piece(" Apr ") + Piece(" May ");
  const std::string line = MonthLine60("05-01-87", kNames);
  ASSERT_EQ(line.size(), 78u);
  EXPECT_EQ(line, full.substr(0, 78));
  // The fourth piece starts at 1 + 3 x 22 = 67 and its name at 75, leaving three characters before
  // the cut at 78.
  EXPECT_EQ(line.substr(67 + 8), " Ma");
}

TEST(MonthLine60, DayFifteenCutsEightOnTheLeft) {
  const std::string full = Piece(" Jun ") + Piece(" Jul ") + Piece(" Aug ") + Piece(" Sep ");
  // Dropping 8 of 88 leaves 80, so the cut to 78 still takes the last blank and the closing bar.
  EXPECT_EQ(MonthLine60("09-15-86", kNames), full.substr(8, 78));
}

TEST(MonthLine60, UnreadableDateGivesAnEmptyLine) {
  EXPECT_EQ(MonthLine60("0915-86", kNames), "");
  EXPECT_EQ(MonthLine60("0-15-86", kNames), "");
}

}  // namespace
}  // namespace velmorance
