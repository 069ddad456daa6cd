// The names a backend that keeps them (the page's address) is given: each display drawn, and
// the display again once the F2 dialog over it has ended, with the user file while one is open,
// by the answers as typed; prompts and notices name nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "screen/headless.h"
#include "shell/shell.h"

namespace velmorance {
namespace {

// The headless backend that writes down each name it is given, as "W 1987-12-28" with
// " name year kind" after it while a user file is open.
class NamingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool NamesDisplays() const override { return true; }
  void DisplayShown(const DisplayName& shown) override {
    std::string name = std::string(1, shown.display) + " " + shown.monday;
    if (shown.user_file) {
      name += " " + shown.user_file->name + " " + std::to_string(shown.user_file->year) + " " + shown.user_file->kind;
    }
    names.push_back(name);
  }
  std::vector<std::string> names;
};

// The names given in a run on the demo data from the title to the end of `keys`.
std::vector<std::string> NamesOf(const std::string& keys) {
  NamingBackend backend(ParseKeyScript(keys));
  char cwd[4096];
  EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(chdir(VELMORANCE_DEMO_DIR), 0);
  RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_EQ(chdir(cwd), 0);
  return backend.names;
}

TEST(DisplayNames, TheUserFileIsNamedWhileItIsOpenAndOnlyThen) {
  // [keys after the previous ones, the names they add]
  const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
      {" 7{Enter} W", {"W 1987-12-28"}},
      {"{F2}", {}},  // the dialog's questions are no display
      {"83{Enter}wavg10.dat{Enter}", {"W 1987-12-28 avg10.dat 1983 W"}},
      {"{Left}", {"W 1987-12-21 avg10.dat 1983 W"}},
      {"{F1}", {}},
      {"L", {"L 1987-12-21 avg10.dat 1983 W"}},  // it stays open in the listing
      {"{F1}D", {"D 1987-12-21 avg10.dat 1983 W"}},
      {"{F2}r86{Enter}dAVG10.DAT{Enter}", {"D 1987-12-21 AVG10.DAT 1986 D"}},
      {"{F2}c", {"D 1987-12-21"}},
      {"{F2}86{Enter}dnothere.dat{Enter}n", {"D 1987-12-21"}},
      {"{F2}99{Enter} ", {"D 1987-12-21"}},  // a year the data does not hold
      {"{Right}", {"D 1987-12-28"}},
      {"x", {}},
  };
  std::string keys;
  std::vector<std::string> expected;
  for (const auto& [more, names] : steps) {
    keys += more;
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(NamesOf(keys), expected) << keys;
  }
}

}  // namespace
}  // namespace velmorance
