// DOS-form names onto host paths. Every data file and UserFile name passes through here once,
// so the rest of the program builds its names exactly as they were built for DOS.
#include "store/hostpath.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velmorance {

EnvLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

namespace {

namespace fs = std::filesystem;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Joins a directory from the environment and the rest of a name ("/DATA/X" or "X").
std::string Join(std::string dir, std::string_view rest) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (rest.empty()) return dir;
  if (rest.front() == '/') rest.remove_prefix(1);
  if (dir == "/") return dir + std::string(rest);
  return dir + "/" + std::string(rest);
}

// Files copied from old media are often lower case: when the last component does not exist as
// written, the one entry of its directory that matches it ignoring case is taken (the first in
// name order, should several match).
std::string MatchLastComponent(const std::string& path) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) return path;
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return path;

  std::optional<std::string> best;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EqualsIgnoringCase(name, last) && (!best || name < *best)) best = name;
  }
  return best ? dir + *best : path;
}

}  // namespace

std::optional<std::string> HostPaths::MapDosName(std::string_view dos_name) const {
  const EnvLookup& env = env_;
  std::string name(dos_name);
  std::replace(name.begin(), name.end(), '\\', '/');

  std::string host;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    // A drive letter names a directory through VELMORANCE_DRIVE_X; without it the name fails.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const std::optional<std::string> dir = env(std::string("VELMORANCE_DRIVE_") + letter);
    if (!dir || dir->empty()) return std::nullopt;
    host = Join(*dir, std::string_view(name).substr(2));
  } else if (name.rfind("~/", 0) == 0) {
    const std::optional<std::string> home = env("HOME");
    if (!home || home->empty()) return std::nullopt;
    host = Join(*home, std::string_view(name).substr(2));
  } else {
    host = name;  // an absolute or relative host path, as typed
  }
  return MatchLastComponent(host);
}

}  // namespace velmorance
