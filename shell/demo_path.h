// Where the demo data set lies, found from the program's own executable.
#pragma once

#include <optional>
#include <string>

namespace velmorance {

// The demo data directory for the executable at executable_path (symbolic links followed):
// the installed ../share/velmorance/demo beside its bin/ directory, else the build tree's
// demo/ beside the executable. nullopt when neither is a directory.
std::optional<std::string> FindDemoData(const std::string& executable_path);

// The path of the running executable (/proc/self/exe); nullopt when the system does not say.
std::optional<std::string> RunningExecutable();

// The demo data set of the running program as a DataPath (ending in the separator), for --demo.
std::optional<std::string> DemoDataPath();

}  // namespace velmorance
