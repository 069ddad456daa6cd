// The directory of year files.
#include "tools/data/data_dir.h"

#include <filesystem>
#include <system_error>

namespace velmorance::datatool {

// Turns the directory as typed into a prefix for file names, checks that it exists on the host,
// and maps names for messages. The prefix keeps the typed form, so mapping to a host path stays a
// separate step.
std::string DataPathOf(const std::string& dir) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir;
  return dir + "/";
}

std::optional<std::string> HostDirectory(const std::string& dir, const HostPaths& host, std::string* why) {
  const std::optional<std::string> mapped = host.MapDosName(dir);
  if (!mapped) {
    *why = "no such drive (set VELMORANCE_DRIVE_" + std::string(1, dir.empty() ? '?' : dir[0]) + ")";
    return std::nullopt;
  }
  // With an error_code the filesystem calls report failures here instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(*mapped, ec)) {
    *why = ec ? ec.message() : (std::filesystem::exists(*mapped, ec) ? "not a directory" : "no such directory");
    return std::nullopt;
  }
  return mapped;
}

std::string HostName(const std::string& dos_name, const HostPaths& host) {
  return host.MapDosName(dos_name).value_or(dos_name);
}

}  // namespace velmorance::datatool
