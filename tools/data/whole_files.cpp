// Files written whole before they take their names.
#include "tools/data/whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace velmorance::datatool {

namespace {

std::string Reason(int error_number) { return std::strerror(error_number); }

// Writes bytes to a new file beside path and flushes it; returns the temporary name.
bool WriteTemporary(const FileToWrite& file, std::filesystem::path* temporary, std::string* error) {
  const std::filesystem::path folder = file.path.has_parent_path() ? file.path.parent_path() : ".";
  std::string pattern = (folder / ("." + file.path.filename().string() + ".new-XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    *error = "cannot create a file in " + folder.string() + ": " + Reason(errno);
    return false;
  }
  *temporary = std::move(pattern);  // moved, not copied: nothing to allocate between the two
  const std::string& name = temporary->native();
  size_t done = 0;
  while (done < file.bytes.size()) {
    const ssize_t n = write(fd, file.bytes.data() + done, file.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = "cannot write " + name + ": " + Reason(n < 0 ? errno : ENOSPC);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a data file is as readable as any other new file.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0 || fsync(fd) != 0) {
    *error = "cannot write " + name + ": " + Reason(errno);
    close(fd);
    return false;
  }
  if (close(fd) != 0) {
    *error = "cannot write " + name + ": " + Reason(errno);
    return false;
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFilesWhole(const std::vector<FileToWrite>& files, std::string* error) {
  std::vector<std::filesystem::path> temporaries;
  auto remove_temporaries = [&] {
    for (const auto& t : temporaries) {
      if (!t.empty()) std::remove(t.c_str());
    }
  };
  temporaries.reserve(files.size());
  try {
    for (const FileToWrite& file : files) {
      temporaries.emplace_back();  // named once it is made, so that it is removed on any way out
      if (!WriteTemporary(file, &temporaries.back(), error)) {
        remove_temporaries();
        return false;
      }
    }
  } catch (...) {  // out of memory: no temporary file stays behind
    remove_temporaries();
    throw;
  }
  std::set<std::filesystem::path> folders;
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
      *error = "cannot rename " + temporaries[i].string() + " to " + files[i].path.string() + ": " +
               Reason(errno);
      if (i > 0) *error += " (the files before it in this run have their new contents)";
      for (size_t j = i; j < temporaries.size(); ++j) std::remove(temporaries[j].c_str());
      return false;
    }
    folders.insert(files[i].path.parent_path());
  }
  for (const auto& folder : folders) SyncFolder(folder);
  return true;
}

}  // namespace velmorance::datatool
