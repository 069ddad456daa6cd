/*
 * Starts a program by fork and exec in a process group of its own, with output going to files, so
 * that one signal can end it together with its descendants.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace velmorance::soak {

Child Spawn(const std::vector<std::string>& argv, const std::string& stdout_path, const std::string& stderr_path) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Child child;
  child.started = std::chrono::steady_clock::now();
  child.pid = fork();
  if (child.pid < 0) throw std::runtime_error("fork failed");
  if (child.pid == 0) {
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves without flushing stdio buffers copied from the parent. Status 125 means a file
    // could not be opened, 126 that execv failed.
    if (in < 0 || out < 0 || err < 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(args[0], args.data());
    _exit(126);
  }
  setpgid(child.pid, child.pid);  // also from here, so Kill works before the child ran
  return child;
}

void Kill(Child& child) {
  if (child.pid > 0) {
    // A negative pid addresses the whole process group.
    kill(-child.pid, SIGKILL);
    child.killed = true;
  }
}

}  // namespace velmorance::soak
