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

// Joins a directory from the environment and the rest of a name ("/DATA/X" or "X").
std::string Join(std::string dir, std::string_view rest) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (rest.empty()) return dir;
  if (rest.front() == '/') rest.remove_prefix(1);
  if (dir == "/") return dir + std::string(rest);
  return dir + "/" + std::string(rest);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const HostPaths::FolderIndex& HostPaths::IndexOf(const std::string& dir) const {
  auto found = folders_.find(dir);
  if (found != folders_.end()) return found->second;
  FolderIndex index;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    auto [entry, fresh] = index.by_lower.try_emplace(Lower(name), name);
    if (!fresh && name < entry->second) entry->second = name;  // the first in name order
    index.names.insert(std::move(name));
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
  if (index.names.count(last) != 0) return {path, true};
  const auto match = index.by_lower.find(Lower(last));
  if (match != index.by_lower.end()) return {dir + match->second, true};
  return {path, false};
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
