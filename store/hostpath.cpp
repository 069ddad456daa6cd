// DOS-form names onto host paths. Every data file and UserFile name passes through here once,
// so the rest of the program builds its names exactly as they were built for DOS.
#include "store/hostpath.h"

#include <dirent.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "base/ascii.h"
#include "base/cp437.h"

namespace velmorance {

std::string HostSpelling(std::string_view typed) { return Cp437ToUtf8(typed); }

std::string ScreenSpelling(std::string_view host_name) { return Utf8ToCp437(host_name, '?'); }

EnvLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

char SeparatorOf(std::string_view path) {
  const size_t last = path.find_last_of("\\/");
  if (last != std::string_view::npos) return path[last];
  const bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  return drive ? '\\' : '/';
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

// A byte of a UTF-8 name in small letters, by the byte before it: an ASCII capital, or the second
// byte of a Latin-1 capital (C3 80 to C3 9E, À to Þ, but C3 97, ×) moved to its small letter's
// (C3 A0 to C3 BE). ß and ÿ have no capital there and stay. A fold keeps a name's length, and
// only C3 folds to C3, so two names compare byte by byte.
char FoldedByte(char before, char c) {
  const auto b = static_cast<uint8_t>(c);
  if (static_cast<uint8_t>(before) == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97) return static_cast<char>(b + 0x20);
  return LowerAscii(c);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  char before = '\0';
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldedByte(before, a[i]) != FoldedByte(before, b[i])) return false;
    before = a[i];
  }
  return true;
}

// FNV-1a over the name ignoring case: names that differ only in case hash alike.
uint32_t FoldedHash(std::string_view name) {
  uint32_t h = 2166136261u;
  char before = '\0';
  for (const char c : name) {
    h = (h ^ static_cast<uint8_t>(FoldedByte(before, c))) * 16777619u;
    before = c;
  }
  return h;
}

}  // namespace

const HostPaths::FolderIndex& HostPaths::IndexOf(const std::string& dir) const {
  auto found = folders_.find(dir);
  if (found != folders_.end()) return found->second;
  // Read with readdir itself: a folder of thousands of files is listed in a few milliseconds.
  FolderIndex index;
  std::vector<uint32_t> offsets;
  index.names.reserve(4096);  // a data folder's few dozen names without growing; a crowd grows from here
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      // Offsets are 32 bits: past 4 GiB of names (no real folder), a name is found as written only.
      if (index.names.size() + name.size() + 1 >= UINT32_MAX) break;
      offsets.push_back(static_cast<uint32_t>(index.names.size()));
      index.names.append(name);
      index.names.push_back('\0');
    }
    ::closedir(d);
  }
  // At most half full, so that probe runs stay short.
  index.slots.assign(std::bit_ceil(std::max<size_t>(64, 2 * offsets.size())), 0);
  const size_t mask = index.slots.size() - 1;
  for (const uint32_t offset : offsets) {
    size_t slot = FoldedHash(index.names.c_str() + offset) & mask;
    while (index.slots[slot] != 0) slot = (slot + 1) & mask;
    index.slots[slot] = offset + 1;
  }
  return folders_.emplace(dir, std::move(index)).first->second;
}

// Files copied from old media are often lower case (DONNÉES.TXT as données.txt): when the last
// component does not exist as written, the one entry of its directory that matches it ignoring
// case is taken (the first in
// name order, should several match). The folder is listed once and looked up from then on.
HostPaths::Mapped HostPaths::MatchLastComponent(const std::string& path) const {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string_view last = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (last.empty() || last == "." || last == "..") return {path, false};
  const FolderIndex& index = IndexOf(dir);
  const size_t mask = index.slots.size() - 1;
  std::string_view lowest;  // the first in name order of the names that match ignoring case
  for (size_t slot = FoldedHash(last) & mask; index.slots[slot] != 0; slot = (slot + 1) & mask) {
    const std::string_view name = index.names.c_str() + (index.slots[slot] - 1);
    if (!SameNameIgnoringCase(name, last)) continue;
    if (name == last) return {path, true};  // as written
    if (lowest.empty() || name < lowest) lowest = name;
  }
  if (lowest.empty()) return {path, false};
  return {dir + std::string(lowest), true};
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
