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
#include "support/golden_cases.h"
#include "support/year_files.h"

namespace {

namespace fs = std::filesystem;
using namespace velmorance::testing;
using velmorance::Slurp;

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
