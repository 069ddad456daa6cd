/*
 * Takes a file's identity from a path or from an open descriptor, both through IdentityOf, so the
 * two can be compared. Opening checks the descriptor, not the path, so the type and identity
 * belong to the file opened even if the name changes meanwhile.
 */
#include "store/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmorance {

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::optional<FileIdentity> IdentityAt(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

int OpenRegularFile(const std::string& host_path, std::string* why, FileIdentity* identity) {
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for ever.
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  // Zeroed so that S_ISDIR below reads a defined mode when fstat fails.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool dir = S_ISDIR(st.st_mode);
    ::close(fd);
    if (why) *why = dir ? std::strerror(EISDIR) : "not a regular file";
    return -1;
  }
  if (identity) *identity = IdentityOf(st);
  return fd;
}

}  // namespace velmorance
