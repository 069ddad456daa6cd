// Finding the demo data from the executable: installed beside bin/, or in the build tree.
#include "shell/demo_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct Layout {
  const char* name;
  std::vector<const char*> folders;  // made under the scratch directory
  const char* executable;            // written there
  const char* expected;              // the demo directory found, or nullptr
};

class DemoPath : public ::testing::TestWithParam<Layout> {};

TEST_P(DemoPath, FoundFromTheExecutable) {
  const Layout& layout = GetParam();
  TempDir dir;
  const fs::path root = fs::canonical(dir.path());
  for (const char* folder : layout.folders) fs::create_directories(root / folder);
  fs::create_directories((root / layout.executable).parent_path());
  std::ofstream(root / layout.executable) << "#!/bin/sh\n";

  const std::optional<std::string> found = FindDemoData((root / layout.executable).string());
  if (layout.expected == nullptr) {
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (root / layout.expected).string());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DemoPath,
    ::testing::Values(
        Layout{"Installed", {"usr/share/velmorance/demo"}, "usr/bin/velmorance", "usr/share/velmorance/demo"},
        Layout{"BuildTree", {"build/demo"}, "build/velmorance", "build/demo"},
        // An installed program whose bin/ also holds a demo/ folder takes the installed set.
        Layout{"InstalledFirst", {"p/share/velmorance/demo", "p/bin/demo"}, "p/bin/velmorance",
               "p/share/velmorance/demo"},
        Layout{"Neither", {"p/share/other", "p/lib/demo"}, "p/bin/velmorance", nullptr}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST(DemoPath, FileNamedDemoIsNoDirectory) {
  TempDir dir;
  const fs::path root = fs::canonical(dir.path());
  std::ofstream(root / "velmorance") << "";
  std::ofstream(root / "demo") << "";
  EXPECT_FALSE(FindDemoData((root / "velmorance").string()));
}

// A link to the executable (a bin/ directory of links) leads to the executable's own place.
TEST(DemoPath, LinksToTheExecutableAreFollowed) {
  TempDir dir;
  const fs::path root = fs::canonical(dir.path());
  fs::create_directories(root / "opt/velmorance/bin");
  fs::create_directories(root / "opt/velmorance/share/velmorance/demo");
  fs::create_directories(root / "links");
  std::ofstream(root / "opt/velmorance/bin/velmorance") << "";
  fs::create_symlink(root / "opt/velmorance/bin/velmorance", root / "links/velmorance");

  const std::optional<std::string> found = FindDemoData((root / "links/velmorance").string());
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (root / "opt/velmorance/share/velmorance/demo").string());
}

// A relative path is taken from the current directory, and the answer is absolute.
TEST(DemoPath, RelativeExecutablePath) {
  TempDir dir;
  const fs::path root = fs::canonical(dir.path());
  fs::create_directories(root / "build/demo");
  std::ofstream(root / "build/velmorance") << "";
  const fs::path before = fs::current_path();
  fs::current_path(root);
  const std::optional<std::string> found = FindDemoData("build/velmorance");
  fs::current_path(before);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (root / "build/demo").string());
}

// The build's own programs find the demo set the build wrote.
TEST(DemoPath, TheBuildTreeFindsItsDemoSet) {
  const std::optional<std::string> found = FindDemoData(std::string(VELMORANCE_BIN_DIR) + "/velmorance");
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(*found), fs::canonical(VELMORANCE_DEMO_DIR));
  const std::optional<std::string> self = RunningExecutable();
  ASSERT_TRUE(self);
  EXPECT_TRUE(fs::exists(*self));
}

}  // namespace
}  // namespace velmorance
