// Free format, pictures and answer scanning: the worked examples and the edges that matter.
#include "screen/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/std_gaps.h"
#include "display/listing.h"
#include "support/reference_format.h"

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

// ---- against the formatter the program first had (printf's exact expansion) ----------

// Pictures with every field shape the formatter knows: separators, 0 to 12 decimals (12 is
// past the exact shortcut), fields too narrow by a little and by a lot.
const std::vector<std::string>& ComparedPictures() {
  static const std::vector<std::string> pictures = {
      kPrice, kVolume, kLabel52, "#.", "##", "##.####", "#,###.###", "#.###########", "#.############",
      "###,###,###,###,###.#",
  };
  return pictures;
}

// Checks one value in every picture and in free format against the reference; counts
// mismatches so a sweep reports a few and stops early.
void ExpectSameAsReference(float value, int& failures) {
  if (failures > 20) return;
  const double exact[] = {value};
  for (const std::string& picture : ComparedPictures()) {
    const std::string want = testing::reference::FormatUsing(picture, exact);
    const std::string got = FormatUsing(picture, exact);
    if (got != want) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << value << " (" << std::defaultfloat << value << ") in \"" << picture
                    << "\": got \"" << got << "\", reference \"" << want << '"';
    }
  }
  const std::string want = testing::reference::FormatFree(value);
  const std::string got = FormatFree(value);
  if (got != want) {
    ++failures;
    ADD_FAILURE() << std::hexfloat << value << " (" << std::defaultfloat << value << ") free: got \"" << got
                  << "\", reference \"" << want << '"';
  }
}

TEST(FormatAgainstReference, TrickyValues) {
  const float tricky[] = {
      0.0f, -0.0f, 0.5f, -0.5f, 1.5f, 2.5f, 0.125f, 0.375f, -0.125f,  // exact halves at 0 to 2 decimals
      0.005f, 0.015f, -0.001f, 1234.565f, 99999.995f, 2.675f, 1.005f, 0.045f,
      999999.99f, 12345678.9f, 9999.995f, 0.995f, 9.995f, 99.995f,   // carries into a new digit
      10000005.0f, 16777215.0f, 16777214.0f, 10000015.0f, 99999995.0f,  // ties at seven digits
      0x1p-24f, 0x1p-20f, 0x1.8p-30f,                                // halves at the 16th digit
      0.1f, 0.2f, 0.3f, 1.0f / 3.0f, 2.0f / 3.0f, 0.01f, 1e-7f, 1e-8f, 0.0001234f, 0.00001234f,
      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
      1e15f, 1e19f, 1.8446744e19f, 1e20f, 1e30f, 123456789.0f, 1234567890.0f, 99600000.0f,
      2753.56f, 2760.12f, 2741.07f, 23456.7f, 4503599627370496.0f, 9007199254740992.0f,
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
  };
  int failures = 0;
  for (float v : tricky) {
    ExpectSameAsReference(v, failures);
    ExpectSameAsReference(std::nextafter(v, 0.0f), failures);
    ExpectSameAsReference(std::nextafter(v, std::numeric_limits<float>::infinity()), failures);
  }
}

// Bit patterns spread over every sign, exponent and mantissa, NaNs left out.
TEST(FormatAgainstReference, SweepOverTheWholeRange) {
  int failures = 0;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65537) {
    const float v = BitCast<float>(static_cast<uint32_t>(bits));
    if (!std::isnan(v)) ExpectSameAsReference(v, failures);
  }
}

// Where the DJIA and the volumes live, most densely around the halves that decide a rounding.
TEST(FormatAgainstReference, SweepOverHalfCentsAndHalfUnits) {
  int failures = 0;
  for (int k = 0; k < 2000000; k += 113) {
    const float half_cent = static_cast<float>((k + 0.5) / 100.0);
    ExpectSameAsReference(half_cent, failures);
    ExpectSameAsReference(std::nextafter(half_cent, 0.0f), failures);
    ExpectSameAsReference(-std::nextafter(half_cent, 1e30f), failures);
  }
  for (int k = 0; k < 20000000; k += 997) ExpectSameAsReference(static_cast<float>(k) + 0.5f, failures);
  // Integers past 2^24 with an eighth digit of 5: the half-up cut of free format.
  for (int k = 10000005; k < 100000000; k += 8390) ExpectSameAsReference(static_cast<float>(k), failures);
}

// A NaN in a data file is no infinity: it says so in the field's width and keeps the columns.
TEST(FormatUsing, NotANumberKeepsTheFieldWidth) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const UsingCase cases[] = {
      {kPrice, {2753.56, nan, -nan, 0, inf},
       "  2,753.56         NAN         NAN        0.00 %INF"},
      {kVolume, {nan, 12345, -inf, 1, 2}, "       NAN     12,345.   %-INF          1.          2."},
      {kLabel52, {nan}, "   NAN-" + std::string(59, ' ') + "-"},
      {"###", {nan}, "NAN"},
      {"#.", {nan}, "%NAN"},
      {"[##]", {nan}, "[%NAN]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.picture, c.values), c.text) << c.picture;
  EXPECT_EQ(FormatUsing(kPrice, {{nan}}).size(), FormatUsing(kPrice, {{1.0}}).size());
  EXPECT_EQ(FormatFree(std::numeric_limits<float>::quiet_NaN()), " NAN ");
  EXPECT_EQ(FormatFree(-std::numeric_limits<float>::quiet_NaN()), " NAN ");
  EXPECT_EQ(FormatFree(-std::numeric_limits<float>::infinity()), "-INF ");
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
