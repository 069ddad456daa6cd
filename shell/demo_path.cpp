// Where the demo data set lies.
#include "shell/demo_path.h"

#include <filesystem>
#include <system_error>

namespace velmorance {

namespace fs = std::filesystem;

std::optional<std::string> FindDemoData(const std::string& executable_path) {
  std::error_code ec;
  // canonical fails when the path cannot be resolved; absolute then only makes it absolute, with
  // links left unfollowed.
  fs::path executable = fs::canonical(executable_path, ec);
  if (ec) executable = fs::absolute(executable_path, ec);
  if (ec) return std::nullopt;
  const fs::path folder = executable.parent_path();
  // The installed place wins when both exist: /usr/bin/velmorance gives
  // /usr/bin/../share/velmorance/demo, which canonical turns into /usr/share/velmorance/demo.
  for (const fs::path& candidate : {folder / ".." / "share" / "velmorance" / "demo", folder / "demo"}) {
    if (fs::is_directory(candidate, ec)) {
      const fs::path found = fs::canonical(candidate, ec);
      // If resolving fails after the directory was found, the ".." is taken out by text alone.
      return (ec ? candidate.lexically_normal() : found).string();
    }
  }
  return std::nullopt;
}

std::optional<std::string> RunningExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self.string();
}

std::optional<std::string> DemoDataPath() {
  const std::optional<std::string> executable = RunningExecutable();
  const std::optional<std::string> demo = executable ? FindDemoData(*executable) : std::nullopt;
  if (!demo) return std::nullopt;
  // Neither form of the folder ends in a separator, so exactly one is added.
  return *demo + "/";
}

}  // namespace velmorance
