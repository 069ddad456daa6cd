// Opening a file that is to be read as data: read-only, never blocking, and only when it is a
// regular file. A FIFO, a device such as /dev/zero, a socket or a directory fails to open, as
// it could never have been a data file; so the program never waits on, or swallows, one.
#pragma once

#include <cstdint>
#include <string>

namespace velmorance {

// The open descriptor, or -1 with the system's reason in *why.
int OpenRegularFile(const std::string& host_path, std::string* why);

}  // namespace velmorance
