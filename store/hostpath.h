// The one place where the program's DOS-form names meet the host's file system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmorance {

// Looks up an environment variable (std::getenv in the program, a table in tests).
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
EnvLookup ProcessEnvironment();

// The separator a path is written with, for a name the program adds to it: the last "\" or "/"
// in it; without one, "\" after a drive ("A:"), else the host's "/". So "build/demo" goes on
// as "build/demo/NOPE" and "A:" as "A:\AVG10.DAT".
char SeparatorOf(std::string_view path);

// Names are held in the host's spelling, UTF-8 (Linux's names, the page's file system). What is
// typed on the screen is code page 437: a typed answer is spelled for the host once, where it
// becomes a name (the no-data screen's path, the F2 dialog's user file), and a name is spelled
// for the screen wherever it is shown. The names the host gives (a folder from the command line
// or the environment, the current folder, HOME) are in its spelling already and pass as they are;
// the names the program builds (DJ88.DJA) are ASCII, alike in both.
std::string HostSpelling(std::string_view typed);
// A character the code page lacks, a control character or a byte that is not UTF-8 shows as '?'.
std::string ScreenSpelling(std::string_view host_name);

// Maps DOS-form names onto host paths: "\" becomes "/"; a leading drive "X:" maps to the
// directory named by VELMORANCE_DRIVE_X (no such variable: nullopt, the name cannot open);
// "~/" is the home directory; any other name is taken relative to the current directory.
// When the last component does not exist as written, a match in its directory ignoring the case
// of the ASCII and the Latin-1 letters is used (every letter code page 437 has in both cases, and
// their kin). The result need not exist.
//
// Each folder is listed once, when a name in it is first looked up, and its names are found in
// that listing from then on (a folder of thousands of files costs no more than a small one).
// Refresh() forgets the listings: a new scan of the DataPath starts with it, and an open of a
// listed name that fails (the file went away or was renamed) tries once more after it.
class HostPaths {
 public:
  explicit HostPaths(EnvLookup env) : env_(std::move(env)) {}
  std::optional<std::string> MapDosName(std::string_view dos_name) const;

  struct Mapped {
    std::string path;
    bool listed;  // the folder's listing holds the name (as written or ignoring case)
  };
  std::optional<Mapped> Map(std::string_view dos_name) const;
  void Refresh() const { folders_.clear(); }

 private:
  // One folder's listing: every name once, one after another in `names` (each ended by a NUL),
  // and an open-addressing table over them keyed by the name ignoring case (FoldedByte). Names that differ
  // only in case share a probe run, so a lookup walks that run to its first empty slot.
  // Two allocations whatever the folder holds: a folder of thousands of files is listed, and
  // freed, quickly. Buys the start to the year list in a folder of 10,000 files: 5.8 ms of
  // CPU, against 6.6 with an unordered multiset of the names.
  struct FolderIndex {
    std::string names;
    std::vector<uint32_t> slots;  // 0 empty, else 1 + the offset of a name in `names`
  };
  const FolderIndex& IndexOf(const std::string& dir) const;
  Mapped MatchLastComponent(const std::string& path) const;

  EnvLookup env_;
  // A cache of listings only: the start in a folder of 10,000 files lists it once, not once for
  // each candidate year file.
  mutable std::unordered_map<std::string, FolderIndex> folders_;
};

}  // namespace velmorance
