// The one place where the program's DOS-form names meet the host's file system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmorance {

// Looks up an environment variable (std::getenv in the program, a table in tests).
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
EnvLookup ProcessEnvironment();

// Maps DOS-form names onto host paths: "\" becomes "/"; a leading drive "X:" maps to the
// directory named by VELMORANCE_DRIVE_X (no such variable: nullopt, the name cannot open);
// "~/" is the home directory; any other name is taken relative to the current directory.
// When the last component does not exist as written, a case-insensitive match in its
// directory is used. The result need not exist.
class HostPaths {
 public:
  explicit HostPaths(EnvLookup env) : env_(std::move(env)) {}
  std::optional<std::string> MapDosName(std::string_view dos_name) const;
  const EnvLookup& env() const { return env_; }

 private:
  EnvLookup env_;
};

}  // namespace velmorance
