// Writing year files.
#include "tools/data/year_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "store/datafiles.h"

namespace velmorance::datatool {

namespace {

// Little-endian, byte by byte, so the bytes do not depend on the host's byte order.
void PutSingle(std::vector<uint8_t>& out, size_t at, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  // 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void PutValues(std::vector<uint8_t>& out, size_t at, const std::vector<float>& values, size_t count) {
  // Stops at the shorter of the two: values beyond count would run into what follows in the
  // record, and places without a value keep the zero the buffer was filled with.
  for (size_t k = 0; k < count && k < values.size(); ++k) PutSingle(out, at + 4 * k, values[k]);
}

std::string Reason(int error_number) { return std::strerror(error_number); }

// Writes bytes to a new file beside path and flushes it; returns the temporary name.
bool WriteTemporary(const FileToWrite& file, std::filesystem::path* temporary, std::string* error) {
  // The same folder as the target, because rename cannot move a file from one file system to
  // another.
  const std::filesystem::path folder = file.path.has_parent_path() ? file.path.parent_path() : ".";
  std::string pattern = (folder / ("." + file.path.filename().string() + ".new-XXXXXX")).string();
  // mkstemp replaces the six X in place, so pattern holds the real name afterwards.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    *error = "cannot create a file in " + folder.string() + ": " + Reason(errno);
    return false;
  }
  *temporary = std::move(pattern);  // moved, not copied: nothing to allocate between the two
  const std::string& name = temporary->native();
  size_t done = 0;
  while (done < file.bytes.size()) {
    // write may take fewer bytes than offered; done moves on by what it took, and the loop offers
    // the rest.
    const ssize_t n = write(fd, file.bytes.data() + done, file.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno and is reported as a full disk; going on instead could loop
    // forever.
    if (n <= 0) {
      *error = "cannot write " + name + ": " + Reason(n < 0 ? errno : ENOSPC);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a data file is as readable as any other new file.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
  // file mode 0644.
  umask(mask);
  // Flushed before any rename, so that after a crash the final name does not stand for contents
  // that never reached the disk.
  if (fchmod(fd, 0666 & ~mask) != 0 || fsync(fd) != 0) {
    *error = "cannot write " + name + ": " + Reason(errno);
    close(fd);
    return false;
  }
  // close can still report a failed write. The descriptor is not closed a second time after an
  // error.
  if (close(fd) != 0) {
    *error = "cannot write " + name + ": " + Reason(errno);
    return false;
  }
  return true;
}

// Flushing the folder makes the renames in it last. Errors are passed over, since the files
// already have their names by then. The parent path of a bare file name is empty and stands for
// the current folder.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

// Record 1 is a header that holds the week count in its first two bytes, low byte first (53 weeks:
// 35 00), and zeros after it. Week 1 follows in record 2, where ReadPair looks for it.
std::vector<uint8_t> EncodePriceFile(const YearPair& pair) {
  const LayoutInfo info = InfoForLayout(pair.layout);
  const size_t length = static_cast<size_t>(info.PriceRecordLength);
  std::vector<uint8_t> bytes(length * (pair.weeks.size() + 1), 0);
  const uint16_t count = static_cast<uint16_t>(pair.weeks.size());
  bytes[0] = static_cast<uint8_t>(count);
  bytes[1] = static_cast<uint8_t>(count >> 8);
  for (size_t w = 0; w < pair.weeks.size(); ++w) {
    PutValues(bytes, length * (w + 1), pair.weeks[w].prices, length / 4);
  }
  return bytes;
}

// Week 1 is record 1, with no header before it. The last 8 bytes of each record hold the WeekDate
// and the volumes fill the bytes before them.
std::vector<uint8_t> EncodeVolumeFile(const YearPair& pair) {
  const LayoutInfo info = InfoForLayout(pair.layout);
  const size_t length = static_cast<size_t>(info.VolumeRecordLength);
  std::vector<uint8_t> bytes(length * pair.weeks.size(), 0);
  for (size_t w = 0; w < pair.weeks.size(); ++w) {
    const size_t base = length * w;
    PutValues(bytes, base, pair.weeks[w].volumes, (length - 8) / 4);
    const std::string& date = pair.weeks[w].week_date;
    // A longer text is cut at 8 bytes, so it cannot reach the next record; a shorter one leaves
    // zeros behind it.
    std::memcpy(&bytes[base + length - 8], date.data(), std::min<size_t>(date.size(), 8));
  }
  return bytes;
}

bool WriteFilesWhole(const std::vector<FileToWrite>& files, std::string* error) {
  std::vector<std::filesystem::path> temporaries;
  auto remove_temporaries = [&] {
    for (const auto& t : temporaries) {
      if (!t.empty()) std::remove(t.c_str());
    }
  };
  // With the room set aside, emplace_back does not have to allocate in the loop.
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
    // rename replaces an existing file in one step, so a reader finds either the old contents or
    // the new.
    if (std::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
      *error = "cannot rename " + temporaries[i].string() + " to " + files[i].path.string() + ": " +
               Reason(errno);
      if (i > 0) *error += " (the files before it in this run have their new contents)";
      // Those before i already bear their final names; only the rest still exist as temporaries.
      for (size_t j = i; j < temporaries.size(); ++j) std::remove(temporaries[j].c_str());
      return false;
    }
    // A set, so a folder that holds several of the files is flushed once.
    folders.insert(files[i].path.parent_path());
  }
  for (const auto& folder : folders) SyncFolder(folder);
  return true;
}

}  // namespace velmorance::datatool
