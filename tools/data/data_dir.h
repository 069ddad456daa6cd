// The directory of year files as the tool is given it, and the names of the files in it.
#pragma once

#include <optional>
#include <string>

#include "store/hostpath.h"

namespace velmorance::datatool {

// DIR as the program's DataPath: a host path, or a DOS-form one with a drive letter, as typed at
// the program's no-data prompt; a separator is added when it has none at its end.
std::string DataPathOf(const std::string& dir);

// The host directory DIR names; nullopt, with the reason, when it is no directory.
std::optional<std::string> HostDirectory(const std::string& dir, const HostPaths& host, std::string* why);

// The host file a DOS-form name opens (the name itself when it cannot map), for messages.
std::string HostName(const std::string& dos_name, const HostPaths& host);

}  // namespace velmorance::datatool
