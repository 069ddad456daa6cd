// `cmake --install` into a scratch prefix: the programs, the manual pages, the desktop entry and
// the demo data land where a user's system looks for them, and the pages render cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "shell/demo_path.h"
#include "support/slurp.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;

// The cmake that configured this build, from its cache.
std::string CMakeOfTheBuild() {
  const std::string cache = Slurp(fs::path(VELMORANCE_BIN_DIR) / "CMakeCache.txt");
  std::smatch m;
  if (std::regex_search(cache, m, std::regex("CMAKE_COMMAND:INTERNAL=([^\n]*)"))) return m[1];
  return "cmake";
}

// Runs a shell command; its status, with standard output and standard error in files.
int Sh(const std::string& cmd, const fs::path& out, const fs::path& err) {
  const int raw = std::system((cmd + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void CheckPieces(const fs::path& prefix) {
  for (const char* program : {"velmorance", "velmorance-replay", "velmorance-data"}) {
    const fs::path p = prefix / "bin" / program;
    ASSERT_TRUE(fs::exists(p)) << p;
    EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_exec, fs::perms::none) << p;
    EXPECT_TRUE(fs::exists(prefix / "share/man/man1" / (std::string(program) + ".1"))) << program;
  }
  EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/velmorance.svg"));
  const std::string desktop = Slurp(prefix / "share/applications/velmorance.desktop");
  EXPECT_NE(desktop.find("\nExec=velmorance\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=velmorance\n"), std::string::npos) << desktop;

  // The demo set, and nothing else from the build's demo directory.
  const fs::path demo = prefix / "share/velmorance/demo";
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(demo)) {
    ++files;
    EXPECT_EQ(Slurp(entry.path()), Slurp(fs::path(VELMORANCE_DEMO_DIR) / entry.path().filename()))
        << entry.path();
  }
  EXPECT_EQ(files, 19u);  // 9 pairs and AVG10.DAT
}

// The installed programs find the installed demo set, and the data tool passes it.
void CheckDemoData(const fs::path& prefix, const fs::path& scratch) {
  const std::optional<std::string> found = FindDemoData((prefix / "bin/velmorance").string());
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(*found), fs::canonical(prefix / "share/velmorance/demo"));
  const fs::path out = scratch / "info.out", err = scratch / "info.err";
  EXPECT_EQ(Sh("'" + (prefix / "bin/velmorance-data").string() + "' info '" + *found + "'", out, err), 0)
      << Slurp(err);
  EXPECT_NE(Slurp(out).find("9 pairs, 400 weeks: 0 findings"), std::string::npos) << Slurp(out);

  // From a folder that holds no data, --demo starts in the demo set: the year list of 1982-1989.
  const fs::path shots = scratch / "shots", list = scratch / "list.out";
  EXPECT_EQ(Sh("cd '" + scratch.string() + "' && '" + (prefix / "bin/velmorance-replay").string() +
                   "' --demo --keys ' ' --out '" + shots.string() + "'",
               list, err),
            0)
      << Slurp(err);
  EXPECT_EQ(Slurp(list), "script ended\n");
  const std::string years = Slurp(shots / "last.txt");
  EXPECT_NE(years.find("Data for the following years has been found:"), std::string::npos) << years;
  EXPECT_NE(years.find("   9  1989"), std::string::npos) << years;
}

// Each page renders without a warning from the formatter and names what it documents.
void CheckManualPages(const fs::path& prefix, const fs::path& scratch) {
  struct Page {
    const char* name;
    std::vector<const char*> mentions;
  } pages[] = {
      {"velmorance", {"--demo", "--dir", "--version", "VELMORANCE_DISPLAY", "VELMORANCE_ADAPTER", "VELMORANCE_DRIVE_X", "VELMORANCE_SHOTS",
                      "VELMORANCE_RENDERER", "VELMORANCE_TERMINAL_GRAPHICS", "EXIT STATUS", "FILES", "PrintScreen"}},
      {"velmorance-replay",
       {"--dir", "--demo", "--keys", "--keys-file", "--out", "--adapter", "--version", "{PgDn}", "script ended"}},
      {"velmorance-data", {"info", "export", "import", "--json", "--year", "--force", "date,time,djia,volume",
                           "EXIT STATUS"}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const fs::path out = scratch / "man.out", err = scratch / "man.err";
    const fs::path source = prefix / "share/man/man1" / (std::string(page.name) + ".1");
    ASSERT_EQ(Sh("MANWIDTH=80 man --warnings -l '" + source.string() + "'", out, err), 0) << Slurp(err);
    EXPECT_EQ(Slurp(err), "");
    // Hyphens may come out as U+2010 and minus signs as U+2212 in a UTF-8 locale, and
    // bold and underline as overstrikes.
    std::string text = Slurp(out);
    text = std::regex_replace(text, std::regex("\xE2\x80\x90|\xE2\x88\x92"), "-");
    text = std::regex_replace(text, std::regex(".\b"), "");
    EXPECT_NE(text.find("\nNAME\n"), std::string::npos) << text.substr(0, 200);
    for (const char* m : page.mentions) EXPECT_NE(text.find(m), std::string::npos) << m;
  }
}

// The installed README finds its pictures where its links point.
void CheckReadme(const fs::path& prefix) {
  const fs::path readme = prefix / "share/doc/velmorance/README.md";
  const std::string text = Slurp(readme);
  ASSERT_FALSE(text.empty()) << readme;
  const std::regex picture(R"(!\[[^\]]*\]\(([^)]+)\))");
  size_t pictures = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), picture), end; it != end; ++it, ++pictures) {
    EXPECT_TRUE(fs::is_regular_file(readme.parent_path() / (*it)[1].str())) << (*it)[1];
  }
  EXPECT_GT(pictures, 0u);
}

// The uninstall the README gives removes every file the install put there.
void CheckUninstall(const fs::path& prefix, const fs::path& scratch) {
  const fs::path manifest = fs::path(VELMORANCE_BIN_DIR) / "install_manifest.txt";
  std::istringstream lines(Slurp(manifest));
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(line.rfind(prefix.string() + "/", 0), 0u) << "outside the scratch prefix: " << line;
  }
  ASSERT_EQ(Sh("xargs -d '\\n' rm -f -- < '" + manifest.string() + "'", scratch / "rm.out", scratch / "rm.err"), 0)
      << Slurp(scratch / "rm.err");
  for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
    EXPECT_TRUE(entry.is_directory()) << entry.path() << " stayed";
  }
}

// One install, then its checks (each test of this file runs in its own process).
TEST(Install, IntoAScratchPrefix) {
  testing::TempDir scratch;
  const fs::path prefix = scratch.path() / "prefix";
  const int status = Sh("'" + CMakeOfTheBuild() + "' --install '" + VELMORANCE_BIN_DIR + "' --prefix '" +
                            prefix.string() + "'",
                        scratch.path() / "install.out", scratch.path() / "install.err");
  ASSERT_EQ(status, 0) << Slurp(scratch.path() / "install.err");
  {
    SCOPED_TRACE("pieces");
    CheckPieces(prefix);
  }
  {
    SCOPED_TRACE("demo data");
    CheckDemoData(prefix, scratch.path());
  }
  {
    SCOPED_TRACE("manual pages");
    CheckManualPages(prefix, scratch.path());
  }
  {
    SCOPED_TRACE("README");
    CheckReadme(prefix);
  }
  {
    SCOPED_TRACE("uninstall");
    CheckUninstall(prefix, scratch.path());
  }
}

// `man -l` on a page in the source tree shows the project's version.
TEST(ManualPages, TheSourcePagesHoldTheProjectsVersion) {
  for (const char* page : {"velmorance", "velmorance-replay", "velmorance-data"}) {
    const std::string text = Slurp(fs::path(VELMORANCE_SOURCE_DIR) / "docs/man" / (std::string(page) + ".1"));
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find(" \"velmorance " VELMORANCE_VERSION "\" "), std::string::npos) << page << ": " << first;
  }
}

}  // namespace
}  // namespace velmorance
