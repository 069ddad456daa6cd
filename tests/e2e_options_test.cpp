// The command lines of velmorance and velmorance-replay: --help and --version, the usage
// errors, and an allocation failure that ends in one line and exit status 1, not an abort.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/slurp.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;
using testing::Bin;
using testing::Lines;

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line with no display and no terminal (so a command line taken for a
// run cannot open a screen), standard input from /dev/null.
Result RunLine(const std::string& command) {
  testing::TempDir capture;
  const fs::path out = capture.path() / "out", err = capture.path() / "err";
  const int raw = std::system(("unset DISPLAY WAYLAND_DISPLAY; export VELMORANCE_DISPLAY=terminal; { " + command +
                               "; } </dev/null >'" + out.string() + "' 2>'" + err.string() + "'")
                                  .c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

TEST(Options, HelpNamesEverySettingAndVersionTheProjects) {
  struct Case {
    const char* program;
    std::vector<const char*> mentions;
  } cases[] = {
      {"velmorance",
       {"--demo", "--dir DIR", "--version", "VELMORANCE_DISPLAY", "VELMORANCE_ADAPTER",
        "VELMORANCE_TERMINAL_GRAPHICS", "VELMORANCE_RENDERER", "VELMORANCE_DRIVE_X", "VELMORANCE_SHOTS"}},
      {"velmorance-replay",
       {"--dir DATADIR", "--demo", "--keys SCRIPT", "--keys-file FILE", "--out DIR", "--adapter", "--version",
        "{PgDn}", "VELMORANCE_DRIVE_X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Result help = RunLine(Bin(c.program) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with(std::string("usage: ") + c.program + " ")) << help.out;
    for (const char* m : c.mentions) EXPECT_NE(help.out.find(m), std::string::npos) << m;
    for (const std::string& line : Lines(help.out)) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(RunLine(Bin(c.program) + " -h").out, help.out);

    const Result version = RunLine(Bin(c.program) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(c.program) + " " VELMORANCE_VERSION "\n");
  }
}

// A command line the program does not take: one line naming what is wrong, the usage line,
// exit status 2, and nothing started.
TEST(Options, UsageErrorsNameTheFaultAndEndWithTwo) {
  struct Case {
    const char* program;
    const char* args;
    const char* message;
  } cases[] = {
      {"velmorance", "--bogus", "unknown option --bogus"},
      {"velmorance", "-q", "unknown option -q"},
      {"velmorance", "--demo=1", "--demo=1 takes no value"},
      {"velmorance", "--dir", "--dir needs a folder"},
      {"velmorance", "/tmp /usr", "takes one data folder, not also /usr"},
      {"velmorance", "--dir /tmp /usr", "takes one data folder, not also /usr"},
      {"velmorance", "--demo /tmp", "--demo and /tmp name two places; give one"},
      {"velmorance-replay", "--bogus", "unknown option --bogus"},
      {"velmorance-replay", "--adapter vga", "--adapter takes ega, cga or mono, not vga"},
      {"velmorance-replay", "--keys", "--keys needs a value"},
      {"velmorance-replay", "stray", "takes no arguments beside its options: stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    const Result r = RunLine(Bin(c.program) + " " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0], std::string(c.program) + ": " + c.message);
    EXPECT_TRUE(lines[1].starts_with(std::string("usage: ") + c.program + " ")) << r.err;
  }
}

TEST(Options, AFolderThatCannotBeEnteredIsNamed) {
  struct Case {
    const char* program;
    const char* option;
  } cases[] = {{"velmorance", ""}, {"velmorance", "--dir "}, {"velmorance-replay", "--dir "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.option);
    const Result r = RunLine(Bin(c.program) + " " + c.option + "/nonexistent/velmorance");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(c.program) + ": cannot enter /nonexistent/velmorance: No such file or directory\n");
  }
}

// The replay tool's usage in the README is the one its --help prints.
TEST(Options, TheReadmeShowsTheReplayToolsUsage) {
  const std::string help = RunLine(Bin("velmorance-replay") + " --help").out;
  const std::string usage = help.substr(0, help.find("\n       velmorance-replay --help"));
  const auto squeezed = [](const std::string& s) { return std::regex_replace(s, std::regex("\\s+"), " "); };
  const std::string readme = squeezed(Slurp(fs::path(VELMORANCE_SOURCE_DIR) / "README.md"));
  EXPECT_NE(readme.find("`build/" + squeezed(usage.substr(std::string("usage: ").size())) + "`"), std::string::npos)
      << squeezed(usage);
}

// Memory that runs out (a key script larger than the address space allows) ends with one
// line and status 1. The sanitizers cannot start under an address-space limit.
TEST(Options, AnAllocationFailureEndsWithOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built with AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "built with AddressSanitizer";
#endif
#endif
  testing::TempDir dir;
  const fs::path keys = dir.path() / "keys";
  std::ofstream(keys) << std::string(30'000'000, ' ');  // each key is a string of its own
  const Result r = RunLine("ulimit -v 500000; exec " + Bin("velmorance-replay") + " --keys-file '" + keys.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmorance-replay: out of memory\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace velmorance
