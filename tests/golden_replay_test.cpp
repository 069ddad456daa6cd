// Golden replays: key scripts run through the replay tool, every capture compared with the one
// committed under tests/golden/NAME/ (text byte for byte, pictures by size and decoded pixels, so
// a change of PNG encoding is no difference). On a mismatch the actual capture is written beside
// the build output as NAME-NNNN-ACTUAL.txt / .png and named in the failure.
//
// To regenerate after a change that alters a screen on purpose: tools/update-golden.sh
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/run_command.h"
#include "support/slurp.h"
#include "support/year_files.h"

namespace {

namespace fs = std::filesystem;
using namespace velmorance::testing;
using velmorance::Slurp;

enum class Data { Demo, Fixture, Years1982To2026, Empty };

struct GoldenCase {
  const char* name;
  Data data;
  const char* adapter;
  const char* keys;
};

// Title key, a year from the list, the help key, then the display and its keys.
const GoldenCase kCases[] = {
    // 1985's ShortLayout part (entry 4), across into its LongLayout part and back, a year each way.
    {"listing-1985", Data::Demo, "ega", " 4{Enter} L{Right}{Left}{PgUp}{PgDn}{Down}{Up}{F1}Lx"},
    {"plot52-ega", Data::Demo, "ega", " 7{Enter} W{Left}{Up}{PgUp}{F1}L{F1}Wx"},
    {"plot60-ega", Data::Demo, "ega", " 7{Enter} D{Up}{Up}{Right}{PgDn}x"},
    {"plots-cga", Data::Demo, "cga", " 7{Enter} W{Left}{F1}D{Up}x"},
    {"mono", Data::Demo, "mono", " 7{Enter} W x"},
    // Open, replace (with a name that is not found, then found), close, a year not in the data.
    {"overlay", Data::Demo, "ega",
     " 7{Enter} W{F2}83{Enter}wAVG10.DAT{Enter}{Left}{F1}D{F2}r86{Enter}dnothere.dat{Enter}yAVG10.DAT{Enter}"
     "{F2}c{F2}99{Enter} x"},
    // Before the first year, then past the last one, in the listing and on a plot.
    {"end-of-data", Data::Demo, "ega",
     " 1{Enter} L{PgUp} {PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn} {F1}W{PgDn} x"},
    {"fixture-layouts", Data::Fixture, "ega",
     " 2{Enter} L{Right}{Right}{Left}{Left}{PgDn}{PgUp}{F1}W{Left}{F1}D{PgUp}{F1}Lx"},
    {"fixture-cga", Data::Fixture, "cga", " 4{Enter} W{Left}{F1}D{Left}x"},
    {"no-data", Data::Empty, "ega", " {Enter}nowhere{Enter}x{Enter}"},
    // The year list in columns; 2001 (entry 21) back a year into 2000 and on into 2001, both
    // plots across the year end, and 2001 answered in four digits as the alignment year.
    {"years-1982-2026", Data::Years1982To2026, "ega",
     " 21{Enter} L{PgUp}{Right}{Right}{F1}D{F1}W{F2}2001{Enter}wnothere.dat{Enter}nx"},
};

// A small data set of both layouts: 1984, both parts of 1985 and 1986, a few weeks each.
void WriteFixture(const fs::path& dir) {
  WriteYearFiles(dir, {.year = 84, .layout = ' ', .weeks = 8});
  WriteYearFiles(dir, {.year = 85, .layout = ' ', .weeks = 6});
  WriteYearFiles(dir, {.year = 85, .layout = 'N', .weeks = 5});
  WriteYearFiles(dir, {.year = 86, .layout = 'N', .weeks = 7});
}

// Every year from 1982 to 2026, both parts of 1985: 46 entries, 45 on the year list.
void WriteYears1982To2026(const fs::path& dir) {
  for (int y = 82; y <= 85; ++y) WriteYearFiles(dir, {.year = y, .layout = ' ', .weeks = y == 85 ? 39 : 52});
  for (int y = 85; y <= 126; ++y) WriteYearFiles(dir, {.year = y, .layout = 'N', .weeks = y == 85 ? 13 : 52});
}

// Runs the case and returns the folder of its captures plus what the tool printed.
struct ReplayRun {
  TempDir data;
  TempDir out;
  std::string printed;
};

void Replay(const GoldenCase& c, ReplayRun& run) {
  std::string dir = VELMORANCE_DEMO_DIR;
  if (c.data == Data::Fixture) WriteFixture(run.data.path());
  if (c.data == Data::Years1982To2026) WriteYears1982To2026(run.data.path());
  if (c.data != Data::Demo) dir = run.data.path().string();
  // The no-data screen names the folder as the replay names it: a fixed name, entered from
  // its parent, so that the screen is the same wherever the temporary folder lies.
  std::string enter;
  if (c.data == Data::Empty) {
    fs::create_directory(run.data.path() / "EMPTY");
    enter = "cd '" + dir + "' && ";
    dir = "EMPTY";
  }
  const fs::path keys = run.out.path() / "keys";
  std::ofstream(keys, std::ios::binary) << c.keys;
  const fs::path shots = run.out.path() / "shots";
  run.printed = Sh(enter + std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --dir '" + dir + "' --adapter " +
                   c.adapter + " --keys-file '" + keys.string() + "' --out '" + shots.string() + "' 2>&1");
  std::ofstream(shots / "printed.txt", std::ios::binary) << run.printed;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

bool SamePixels(const fs::path& a, const fs::path& b) {
  const RgbImage x = ReadPng(a.string()), y = ReadPng(b.string());
  return x.width == y.width && x.height == y.height && x.rgb == y.rgb && !x.rgb.empty();
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, EveryCaptureMatches) {
  const GoldenCase& c = GetParam();
  ReplayRun run;
  Replay(c, run);
  const fs::path actual = run.out.path() / "shots";
  const fs::path golden = fs::path(VELMORANCE_SOURCE_DIR) / "tests" / "golden" / c.name;

  if (std::getenv("VELMORANCE_GOLDEN_UPDATE") != nullptr) {
    fs::remove_all(golden);
    fs::create_directories(golden);
    for (const std::string& n : Names(actual)) fs::copy_file(actual / n, golden / n);
    std::printf("updated %s (%zu files)\n", golden.string().c_str(), Names(golden).size());
    return;
  }

  const std::set<std::string> want = Names(golden), got = Names(actual);
  ASSERT_FALSE(want.empty()) << "no golden captures in " << golden << "; run tools/update-golden.sh";
  EXPECT_EQ(want, got) << "the run took a different number of keys or ended differently";

  const fs::path beside = fs::path(VELMORANCE_BIN_DIR) / "golden-actual";
  fs::create_directories(beside);
  for (const std::string& n : want) {
    if (got.count(n) == 0) continue;
    const bool png = fs::path(n).extension() == ".png";
    const bool same = png ? SamePixels(golden / n, actual / n) : Slurp(golden / n) == Slurp(actual / n);
    if (same) continue;
    const fs::path kept = beside / (std::string(c.name) + "-" + fs::path(n).stem().string() + "-ACTUAL" +
                                    fs::path(n).extension().string());
    fs::copy_file(actual / n, kept, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << c.name << "/" << n << " differs from the golden capture; the actual one is " << kept;
  }
}

INSTANTIATE_TEST_SUITE_P(Replays, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (ch == '-') ch = '_';
                           }
                           return n;
                         });

}  // namespace
