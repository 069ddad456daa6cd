// The UserFile reader: how fields are separated and ended, how a field becomes a single,
// where the file ends, and the file itself (opened read-only, read whole, rewound).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <string>
#include <vector>

#include "overlay/userfile.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Every value of the file, each read only after AtEnd said there is more.
std::vector<float> ReadAll(UserFileReader& r) {
  std::vector<float> values;
  while (!r.AtEnd()) {
    values.push_back(r.NextValue());
    if (values.size() > 1000) break;  // a reader that stops advancing
  }
  return values;
}

struct SeparatorCase {
  const char* name;
  std::string text;
  std::vector<float> values;
};
void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }

class Separators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(Separators, GiveTheValues) {
  UserFileReader r;
  r.OpenBytes(Bytes(GetParam().text));
  EXPECT_EQ(ReadAll(r), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Separators,
    ::testing::Values(
        SeparatorCase{"comma", "1,2", {1, 2}},
        SeparatorCase{"blank", "1 2", {1, 2}},
        SeparatorCase{"blanks_around_a_comma", "1 , 2", {1, 2}},
        SeparatorCase{"many_blanks_then_comma", "1    ,2", {1, 2}},
        SeparatorCase{"one_per_line", "1\r\n2\r\n3\r\n", {1, 2, 3}},
        SeparatorCase{"no_final_line_end", "1\r\n2", {1, 2}},
        SeparatorCase{"blanks_before_the_line_end", "1  \r\n2 \r\n", {1, 2}},
        SeparatorCase{"blanks_at_the_start_of_lines", "  1\r\n   2\r\n", {1, 2}},
        SeparatorCase{"two_commas", "1,,2", {1, 0, 2}},
        SeparatorCase{"blank_comma_comma", "1 ,,2", {1, 0, 2}},
        SeparatorCase{"empty_line", "1\r\n\r\n2\r\n", {1, 0, 2}},
        SeparatorCase{"empty_line_of_blanks", "1\r\n   \r\n2\r\n", {1, 0, 2}},
        SeparatorCase{"trailing_comma", "1,\r\n2\r\n", {1, 0, 2}},
        SeparatorCase{"trailing_comma_at_the_end", "1,2,", {1, 2}},
        SeparatorCase{"empty_line_at_the_end", "1\r\n\r\n", {1, 0}},
        SeparatorCase{"carriage_return_alone", "1\r2\r", {1, 2}},
        SeparatorCase{"line_feed_alone", "1\n2\n3", {1, 2, 3}},
        SeparatorCase{"empty_line_of_line_feeds", "1\n\n2\n", {1, 0, 2}},
        SeparatorCase{"blank_then_line_feed", "1 \n2 \n", {1, 2}},
        SeparatorCase{"comma_then_line_feed", "1,\n2", {1, 0, 2}},
        SeparatorCase{"five_a_line", "1,2,3,4,5\r\n6,7,8,9,10\r\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        SeparatorCase{"end_of_file_mark", "1\r\n2\r\n\x1a", {1, 2}},
        SeparatorCase{"end_of_file_mark_cuts_the_rest", "1\r\n\x1a" "3\r\n4\r\n", {1}},
        SeparatorCase{"end_of_file_mark_ends_a_field", "1,25\x1a" "7", {1, 25}},
        SeparatorCase{"end_of_file_mark_first", "\x1a" "1,2", {}},
        SeparatorCase{"empty_file", "", {}},
        SeparatorCase{"only_blanks", "   ", {0}},
        SeparatorCase{"a_tab_is_inside_a_field", "\t5,6\t7", {5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConversionCase {
  const char* field;
  float value;
};
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, FollowsTheDecimalReadingRules) {
  EXPECT_EQ(ConvertField(GetParam().field), GetParam().value) << "field \"" << GetParam().field << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Conversion,
    ::testing::Values(ConversionCase{"2753.56", 2753.56f}, ConversionCase{"-12.5", -12.5f},
                      ConversionCase{"+3", 3.0f}, ConversionCase{".5", 0.5f}, ConversionCase{"7.", 7.0f},
                      ConversionCase{"-.25", -0.25f}, ConversionCase{"1E3", 1000.0f},
                      ConversionCase{"2.5e-1", 0.25f}, ConversionCase{"1D2", 100.0f},
                      ConversionCase{"1e+2", 100.0f},
                      ConversionCase{"1e", 1.0f},         // an exponent without digits is no exponent
                      ConversionCase{"1e+", 1.0f},
                      ConversionCase{"1.5x", 1.5f},      // stops at the first character that cannot continue
                      ConversionCase{"12-3", 12.0f}, ConversionCase{"1.2.3", 1.2f},
                      ConversionCase{"\t\n 42", 42.0f},  // blanks, tabs and line feeds before it are skipped
                      ConversionCase{"abc", 0.0f},       // no digits give 0
                      ConversionCase{"-", 0.0f}, ConversionCase{".", 0.0f}, ConversionCase{"", 0.0f},
                      ConversionCase{"E5", 0.0f},
                      ConversionCase{"0.1", 0.1f},             // rounded once, to the nearest single
                      ConversionCase{"16777217", 16777216.0f},  // a tie, to even
                      ConversionCase{"123456789012345678901234567890", 1.2345679e29f},
                      ConversionCase{"1e39", FLT_MAX},  // beyond the single range: held at its edge
                      ConversionCase{"-1e39", -FLT_MAX}, ConversionCase{"1e400", FLT_MAX},
                      ConversionCase{"1e-50", 0.0f}));

TEST(UserFileReader, TheLineEndAfterTheLastNumberGoesWithIt) {
  UserFileReader r;
  r.OpenBytes(Bytes("10\r\n20\r\n"));
  ASSERT_FALSE(r.AtEnd());
  EXPECT_EQ(r.NextValue(), 10.0f);
  EXPECT_EQ(r.position(), 4u);  // the CR LF pair went with the number
  EXPECT_EQ(r.NextValue(), 20.0f);
  EXPECT_TRUE(r.AtEnd());
}

TEST(UserFileReader, ABlankEndingAFieldLeavesAnyOtherCharacterForTheNext) {
  UserFileReader r;
  r.OpenBytes(Bytes("1   x,2"));
  EXPECT_EQ(r.NextValue(), 1.0f);
  EXPECT_EQ(r.position(), 4u);  // at the "x"
  EXPECT_EQ(r.NextValue(), 0.0f);
  EXPECT_EQ(r.NextValue(), 2.0f);
  EXPECT_TRUE(r.AtEnd());
}

TEST(UserFileReader, RewindStartsOverAtTheFirstByte) {
  UserFileReader r;
  r.OpenBytes(Bytes("5,6,7"));
  EXPECT_EQ(r.NextValue(), 5.0f);
  EXPECT_EQ(r.NextValue(), 6.0f);
  r.Rewind();
  EXPECT_EQ(r.position(), 0u);
  EXPECT_EQ(ReadAll(r), (std::vector<float>{5, 6, 7}));
  ASSERT_TRUE(r.AtEnd());
  r.Rewind();
  EXPECT_FALSE(r.AtEnd());  // a non-empty file has more to read again

  UserFileReader empty;
  empty.OpenBytes({});
  empty.Rewind();
  EXPECT_TRUE(empty.AtEnd());
}

TEST(UserFileReader, OpensAReadOnlyFileWholeAndLeavesItUntouched) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "AVG.DAT").string();
  const std::string text = "1,2\r\n3\r\n";
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  UserFileReader r;
  ASSERT_TRUE(r.Open(path));
  EXPECT_TRUE(r.IsOpen());
  std::filesystem::remove(path);  // held in memory: reading goes on without the file
  EXPECT_EQ(ReadAll(r), (std::vector<float>{1, 2, 3}));
  r.Rewind();
  EXPECT_EQ(r.NextValue(), 1.0f);

  r.Close();
  EXPECT_FALSE(r.IsOpen());
  EXPECT_TRUE(r.AtEnd());  // nothing left to read once closed
}

TEST(UserFileReader, OpenFailsForAMissingFileAndForADirectory) {
  testing::TempDir dir;
  UserFileReader r;
  EXPECT_FALSE(r.Open((dir.path() / "NONE.DAT").string()));
  EXPECT_FALSE(r.IsOpen());
  EXPECT_FALSE(r.Open(dir.path().string()));
  EXPECT_FALSE(r.IsOpen());
  EXPECT_FALSE(r.Open(""));
}

// Nothing that could never be a file of numbers is opened, waited on or read without bound: a
// device, a link to one, a FIFO with no writer, a file beyond 64 MiB.
TEST(UserFileReader, OpenFailsForWhatIsNoRegularFileAndForAHugeOne) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  const fs::path zero_link = dir.path() / "ZERO.DAT", fifo = dir.path() / "FIFO.DAT", huge = dir.path() / "HUGE.DAT";
  fs::create_symlink("/dev/zero", zero_link);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  { std::ofstream(huge, std::ios::binary) << "1"; }
  fs::resize_file(huge, (64ull << 20) + 1);  // sparse: no disk is used
  for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/urandom"), zero_link.string(),
                                 fifo.string(), huge.string()}) {
    SCOPED_TRACE(path);
    UserFileReader r;
    EXPECT_FALSE(r.Open(path));
    EXPECT_FALSE(r.IsOpen());
  }
  fs::resize_file(huge, 64ull << 20);  // 64 MiB itself is still read
  UserFileReader r;
  EXPECT_TRUE(r.Open(huge.string()));
  EXPECT_EQ(r.NextValue(), 1.0f);
}

// Skipping n values lands where n calls of NextValue land, on the first pass and on the passes
// after a Rewind that jump through what was read before.
TEST(UserFileReader, SkippingValuesLandsWhereReadingThemDoes) {
  std::string text;
  for (int n = 1; n <= 1000; ++n) text += std::to_string(n) + (n % 7 == 0 ? "\r\n" : n % 3 == 0 ? " , " : ",");
  for (size_t skip : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 999u}) {
    SCOPED_TRACE(skip);
    UserFileReader r;
    r.OpenBytes(Bytes(text));
    for (int pass = 0; pass < 3; ++pass) {
      r.SkipValues(skip);
      ASSERT_FALSE(r.AtEnd());
      EXPECT_EQ(r.NextValue(), static_cast<float>(skip + 1));
      r.SkipValues(2);
      if (skip + 4 <= 1000) {
        EXPECT_EQ(r.NextValue(), static_cast<float>(skip + 4));
      }
      r.Rewind();
      if (pass == 0) r.SkipValues(1000);  // every checkpoint is known from the second pass on
      EXPECT_EQ(r.AtEnd(), pass == 0);
      r.Rewind();
    }
  }
  UserFileReader r;
  r.OpenBytes(Bytes("1,2,3"));
  r.SkipValues(10);
  EXPECT_TRUE(r.AtEnd());
}

// A value read again, on a later pass, is the value and ends at the position of its first
// reading, however the passes wander over the file (runs read back and forth, far enough
// apart that the values kept for earlier runs give way to later ones), and after the file
// is opened anew with other text.
TEST(UserFileReader, ValuesReadAgainAreTheValuesReadFirst) {
  std::string text;
  for (int n = 1; n <= 5000; ++n) text += std::to_string(n) + (n % 7 == 0 ? "\r\n" : n % 3 == 0 ? " , " : ",");
  UserFileReader fresh;
  fresh.OpenBytes(Bytes(text));
  std::vector<size_t> end_of;  // where value i + 1 ends on a single pass
  while (!fresh.AtEnd()) {
    fresh.NextValue();
    end_of.push_back(fresh.position());
  }
  ASSERT_EQ(end_of.size(), 5000u);

  UserFileReader r;
  r.OpenBytes(Bytes(text));
  for (size_t first : {100u, 95u, 100u, 612u, 100u, 3000u, 2995u, 4990u, 0u, 612u}) {
    SCOPED_TRACE(first);
    r.Rewind();
    r.SkipValues(first);
    for (size_t i = first; i < std::min<size_t>(first + 260, 5000); ++i) {
      ASSERT_EQ(r.NextValue(), static_cast<float>(i + 1));
      ASSERT_EQ(r.position(), end_of[i]);
    }
  }
  r.OpenBytes(Bytes("7,8,9"));
  EXPECT_EQ(ReadAll(r), (std::vector<float>{7, 8, 9}));
}

TEST(UserFileReader, AFailedOpenClosesTheFileOpenBefore) {
  UserFileReader r;
  r.OpenBytes(Bytes("1,2"));
  EXPECT_FALSE(r.Open("/nonexistent-velmorance-dir/AVG.DAT"));
  EXPECT_FALSE(r.IsOpen());
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
}  // namespace velmorance
