// Free format, pictures and answer scanning: the worked examples and the edges that matter.
#include "screen/format.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "display/listing.h"

namespace velmorance {
namespace {

const std::string kPrice(kPricePicture);
const std::string kVolume(kVolumePicture);
const std::string kLabel52 = " #####_-" + std::string(59, ' ') + "-";
const std::string kLabel60 = " #####_-" + std::string(60, ' ') + "-";

// Singles reach the picture as the double that holds them exactly.
std::vector<double> Singles(std::initializer_list<float> values) {
  return std::vector<double>(values.begin(), values.end());
}

TEST(FormatFree, Int16) {
  struct Case { int16_t value; const char* text; } cases[] = {
      {3, " 3 "}, {-7, "-7 "}, {0, " 0 "}, {32767, " 32767 "}, {-32768, "-32768 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFree(c.value), c.text) << c.value;
}

TEST(FormatFree, Single) {
  struct Case { float value; const char* text; } cases[] = {
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {100.0f, " 100 "},
      {245.678f, " 245.678 "},
      {123.4567891f, " 123.4568 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {0.0001234f, " .0001234 "},
      {0.00001234f, " 1.234E-05 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      // 0.01 is 0.0099999997764825821: "9999999|7" rounds up and the carry adds a digit.
      {0.01f, " .01 "},
      // 0.1 is 0.100000001490116...: cut after seven digits, the zeros drop.
      {0.1f, " .1 "},
      // 2.5 is exact: seven digits leave nothing to round.
      {-2.5f, "-2.5 "},
      // 1/3 = 0.3333333432674408: the eighth digit is 4, no rounding up.
      {1.0f / 3.0f, " .3333333 "},
      // 2/3 = 0.6666666865348816: the eighth digit is 8.
      {2.0f / 3.0f, " .6666667 "},
      {1e-7f, " .0000001 "},
      {1e-8f, " 1E-08 "},
      {3.4028235e38f, " 3.402823E+38 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFree(c.value), c.text) << c.value;
}

// The cut is decided on the exact digits, halves up in magnitude: 10000005 is a single
// exactly, so its eighth digit is a bare 5 (a rounding to even would give 1E+07).
TEST(FormatFree, RoundsHalfUpFromTheExactExpansion) {
  struct Case { float value; const char* text; } cases[] = {
      {10000005.0f, " 1.000001E+07 "},
      {-10000005.0f, "-1.000001E+07 "},
      {16777215.0f, " 1.677722E+07 "},
      {16777214.0f, " 1.677721E+07 "},
      // 0.30000001192092896: "3000000|1" stays .3
      {0.3f, " .3 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFree(c.value), c.text) << c.value;
}

struct UsingCase {
  std::string picture;
  std::vector<double> values;
  std::string text;
};

TEST(FormatUsing, WorkedExamples) {
  const UsingCase cases[] = {
      {kPrice, Singles({2753.56f, 2760.12f, 2741.07f, 2750.0f, 0.0f}),
       "  2,753.56    2,760.12    2,741.07    2,750.00        0.00"},
      {kPrice, Singles({-12.5f, 0.004f, 0.5f, 999999.99f, 12345678.9f}),
       "    -12.50        0.00        0.50 %1,000,000.00 %12,345,679.00"},
      {kPrice, Singles({0.005f, 0.015f, -0.001f, 1234.565f, 99999.995f}),
       "      0.00        0.01       -0.00    1,234.56   99,999.99"},
      {kVolume, Singles({12345.0f, 23456.7f, 0.0f, 999999.0f, 1234567.0f}),
       "   12,345.     23,457.          0.    999,999.   %1,234,567."},
      {kVolume, Singles({0.4f, 0.5f, 1.5f, 2.5f, -3.0f}),
       "        0.          1.          2.          3.         -3."},
      {"  ##  ####", {1, 1989}, "   1  1989"},
      {"  ##  ####", {12, 1990}, "  12  1990"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.picture, c.values), c.text) << c.picture;
}

TEST(FormatUsing, PlotLabels) {
  const std::string tail = "-" + std::string(59, ' ') + "-";
  struct Case { float value; std::string start; } cases[] = {
      {2800.0f, "  2800"}, {0.0f, "     0"}, {-50.0f, "   -50"}, {2750.5f, "  2751"}, {2749.5f, "  2750"},
  };
  for (const auto& c : cases) {
    std::string row = FormatUsing(kLabel52, Singles({c.value}));
    EXPECT_EQ(row, c.start + tail) << c.value;
    EXPECT_EQ(row.size(), 67u);
  }
  std::string wide = FormatUsing(kLabel52, Singles({123456.0f}));
  EXPECT_EQ(wide, " %123456" + tail);
  EXPECT_EQ(wide.size(), 69u);

  std::string row60 = FormatUsing(kLabel60, Singles({2800.0f}));
  EXPECT_EQ(row60, "  2800-" + std::string(60, ' ') + "-");
  EXPECT_EQ(row60.size(), 68u);
}

// Too wide by one to four positions: "%" and the digits; by more: "%" and the exponent form.
TEST(FormatUsing, TooWide) {
  const UsingCase cases[] = {
      // nine digits in five positions, four too many (as a single 123456789 is 123456792)
      {" #####", Singles({123456789.0f}), " %123456792"},
      // 1234567890 is 1234567936 as a single: ten digits, five too many
      {" #####", Singles({1234567890.0f}), " % 1235E+06"},
      {" #####", Singles({-1234567890.0f}), " %-1235E+06"},
      {"##.##", Singles({1234567.0f}), "% 1.23E+06"},
      // the rounding of the shown digits carries into the exponent
      {"###", Singles({99600000.0f}), "% 10E+07"},
      {"##", {-999}, "%-999"},
      {"#,###", {-12345}, "%-12,345"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.picture, c.values), c.text) << c.picture;
}

TEST(FormatUsing, ZeroBeforeThePointOnlyWithRoom) {
  const UsingCase cases[] = {
      {"#.##", Singles({0.5f}), "0.50"},
      {"#.##", Singles({-0.5f}), "-.50"},
      {"##.##", Singles({-0.5f}), "-0.50"},
      {"#.", Singles({0.25f}), "0."},
      {"#.", Singles({-0.25f}), "-."},
      {"##", {0}, " 0"},
      {"##", {-1}, "-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.picture, c.values), c.text) << c.picture;
}

TEST(FormatUsing, LiteralsAndEscapes) {
  const UsingCase cases[] = {
      // "_" keeps the next character, a "#" included, out of the field
      {"_###", {5}, "# 5"},
      {"a_##b", {7}, "a#7b"},
      {"[##]", {42}, "[42]"},
      // a "," before any "#" is literal; a "," inside the run is a position
      {",##", {5}, ", 5"},
      {"##,##", {1234}, "1,234"},
      // a lone "." ends the field as its point
      {"##.x", {3}, " 3.x"},
      // fewer values than fields: output stops before the next field
      {"<##|##>", {1}, "< 1|"},
      // more values: the picture starts again
      {"(##)", {1, 2}, "( 1)( 2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.picture, c.values), c.text) << c.picture;
}

TEST(FormatUsing, PictureWithoutFieldFails) {
  const double one[] = {1};
  for (std::string_view picture : {"", "abc", "_#", ".,", "__"}) {
    EXPECT_THROW(FormatUsing(picture, one), std::invalid_argument) << picture;
  }
}

TEST(ScanNumberAnswer, Answers) {
  using V = NumberAnswer::Verdict;
  struct Case { const char* answer; V verdict; int16_t value; } cases[] = {
      {"7", V::Ok, 7},
      {" 7 ", V::Ok, 7},
      {"", V::Ok, 0},
      {"   ", V::Ok, 0},
      {"2.5", V::Ok, 2},
      {"3.5", V::Ok, 4},
      {"-2.5", V::Ok, -2},
      {"+12", V::Ok, 12},
      {".5", V::Ok, 0},
      {"1.5E1", V::Ok, 15},
      {"1.5d1", V::Ok, 15},
      {"25E-1", V::Ok, 2},
      {"1e-400", V::Ok, 0},
      {"&H1F", V::Ok, 31},
      {"&h7fff", V::Ok, 32767},
      {"&O17", V::Ok, 15},
      {"&17", V::Ok, 15},
      {"-32768", V::Ok, -32768},
      {"-32768.5", V::Ok, -32768},
      {"abc", V::Redo, 0},
      {"7,8", V::Redo, 0},
      {"7 8", V::Redo, 0},
      {"7x", V::Redo, 0},
      {"-", V::Redo, 0},
      {".", V::Redo, 0},
      {"&", V::Redo, 0},
      {"&H", V::Redo, 0},
      {"&18", V::Redo, 0},
      {"1E", V::Redo, 0},
      {"99999x", V::Redo, 0},
      {"99999", V::Overflow, 0},
      {"32767.5", V::Overflow, 0},
      {"-32769", V::Overflow, 0},
      {"1E400", V::Overflow, 0},
      {"&H8000", V::Overflow, 0},
  };
  for (const auto& c : cases) {
    NumberAnswer a = ScanNumberAnswer(c.answer);
    EXPECT_EQ(a.verdict, c.verdict) << '"' << c.answer << '"';
    if (c.verdict == V::Ok) {
      EXPECT_EQ(a.value, c.value) << '"' << c.answer << '"';
    }
  }
}

TEST(ScanLineAnswer, Answers) {
  struct Case { const char* answer; std::optional<std::string> result; } cases[] = {
      {"  A:\\DATA  ", "A:\\DATA"},
      {"A:\\X,Y", std::nullopt},
      {"\"A:\\X,Y\"", "A:\\X,Y"},
      {"  \"A:\\X,Y\"  ", "A:\\X,Y"},
      {"\"open", "open"},
      {"\"A\"B", std::nullopt},
      {"", ""},
      {"   ", ""},
      {"A,", std::nullopt},
      {"MY FILE.DAT", "MY FILE.DAT"},
      {"A\"B", "A\"B"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanLineAnswer(c.answer), c.result) << '"' << c.answer << '"';
}

TEST(RoundHalfEven, Halves) {
  struct Case { double x, rounded; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.6, -8},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.rounded) << c.x;
}

}  // namespace
}  // namespace velmorance
