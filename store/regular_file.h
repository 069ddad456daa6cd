// Opening a file that is to be read as data: read-only, never blocking, and only when it is a
// regular file. A FIFO, a device such as /dev/zero, a socket or a directory fails to open, as
// it could never have been a data file; so the program never waits on, or swallows, one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velmorance {

// Which file a name led to, and its state then: any write, truncation, change of rights or
// replacement under the same name gives another identity.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};
FileIdentity IdentityOf(const struct stat& st);
// The identity of what the path leads to now; nullopt when it leads nowhere.
std::optional<FileIdentity> IdentityAt(const std::string& host_path);

// The open descriptor, or -1 with the system's reason in *why. With `identity`, the opened
// file's identity is stored there.
int OpenRegularFile(const std::string& host_path, std::string* why, FileIdentity* identity = nullptr);

}  // namespace velmorance
