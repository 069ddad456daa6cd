// One replay process under a watchdog: its output goes to files, and it is killed (with its
// process group) when it runs past the time allowed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmorance::soak {

struct Child {
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  bool killed = false;  // the watchdog ended it
};

// Starts argv[0] with the arguments, in its own process group, stdout and stderr to the files.
Child Spawn(const std::vector<std::string>& argv, const std::string& stdout_path, const std::string& stderr_path);

// Kills the child's whole group.
void Kill(Child& child);

}  // namespace velmorance::soak
