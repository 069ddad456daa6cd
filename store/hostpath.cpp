// DOS-form names onto host paths. Every data file and UserFile name passes through here once,
// so the rest of the program builds its names exactly as they were built for DOS.
#include "store/hostpath.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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


// Joins a directory from the environment and the rest of a name ("/DATA/X" or "X").
std::string Join(std::string dir, std::string_view rest) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (rest.empty()) return dir;
  if (rest.front() == '/') rest.remove_prefix(1);
  if (dir == "/") return dir + std::string(rest);
  return dir + "/" + std::string(rest);
}

// ASCII only, as names on old media are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

const HostPaths::FolderIndex& HostPaths::IndexOf(const std::string& dir) const {
  auto found = folders_.find(dir);
  if (found != folders_.end()) return found->second;
  // Read with readdir itself: a folder of thousands of files is listed in a few milliseconds.
  FolderIndex index;
  index.by_lower.reserve(256);  // a data folder's few dozen names without growing; a crowd grows from here
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      SameNames& same = index.by_lower[Lower(name)];
      if (same.first.empty()) {
        same.first = name;
      } else {
        same.more.emplace_back(name);
      }
    }
    ::closedir(d);
  }
  return folders_.emplace(dir, std::move(index)).first->second;
}

// Files copied from old media are often lower case: when the last component does not exist as
// written, the one entry of its directory that matches it ignoring case is taken (the first in
// name order, should several match). The folder is listed once and looked up from then on.
HostPaths::Mapped HostPaths::MatchLastComponent(const std::string& path) const {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return {path, false};
  const FolderIndex& index = IndexOf(dir);
  const auto match = index.by_lower.find(Lower(last));
  if (match == index.by_lower.end()) return {path, false};
  const SameNames& names = match->second;
  if (names.first == last || std::find(names.more.begin(), names.more.end(), last) != names.more.end()) {
    return {path, true};  // as written
  }
  const std::string& lowest =
      names.more.empty() ? names.first : std::min(names.first, *std::min_element(names.more.begin(), names.more.end()));
  return {dir + lowest, true};  // the first in name order
}

std::optional<std::string> HostPaths::MapDosName(std::string_view dos_name) const {
  const std::optional<Mapped> mapped = Map(dos_name);
  if (!mapped) return std::nullopt;
  return mapped->path;
}

std::optional<HostPaths::Mapped> HostPaths::Map(std::string_view dos_name) const {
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
