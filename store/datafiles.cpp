// The year files: layouts, names, little-endian decoding and the fixed-record reader.
#include "store/datafiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/regular_file.h"


namespace velmorance {

namespace {

// Each value a day takes 20 bytes a week. Seven prices give 140 bytes; six volumes give 120, and
// the week's date adds 8 to make 128. Only volume records carry the date.
constexpr LayoutInfo Layout(int prices_per_day, int volumes_per_day, const char* file_suffix, const char* name) {
  return LayoutInfo{kDaysPerWeek * prices_per_day * kValueBytes,
                    kDaysPerWeek * volumes_per_day * kValueBytes + kWeekDateBytes,
                    prices_per_day,
                    volumes_per_day,
                    file_suffix,
                    name};
}

// The long layout holds the 9:30 opening and one more hour a day.
constexpr LayoutInfo kShortLayoutInfo = Layout(7, 6, "", "short");
constexpr LayoutInfo kLongLayoutInfo = Layout(8, 7, "N", "long");
// Records are found by multiplying their number by these lengths, so a wrong length would misplace
// every record after the first.
static_assert(kShortLayoutInfo.PriceRecordLength == 140 && kShortLayoutInfo.VolumeRecordLength == 128);
static_assert(kLongLayoutInfo.PriceRecordLength == 160 && kLongLayoutInfo.VolumeRecordLength == 148);

}  // namespace

// Any flag other than kLongLayout gets the short layout; there is no error for an unknown one.
LayoutInfo InfoForLayout(char layout_flag) {
  return layout_flag == kLongLayout ? kLongLayoutInfo : kShortLayoutInfo;
}

// Keeps the last two digits: 82 gives "82", 100 gives "00" and 149 gives "49". Numbers 100 apart
// would share a name, which the candidates 82 to 149 never do.
std::string YearDigits(int year) {
  const std::string text = std::to_string(year);
  return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

// The path is joined as it stands, so it must already end in its separator. For 85 the two layouts
// differ only by the suffix: DJ85.DJA and DJ85N.DJA.
std::string PriceFileName(const std::string& data_path, int year, char layout_flag) {
  return data_path + "DJ" + YearDigits(year) + InfoForLayout(layout_flag).FileSuffix + ".DJA";
}

std::string VolumeFileName(const std::string& data_path, int year, char layout_flag) {
  return data_path + "VOL" + YearDigits(year) + InfoForLayout(layout_flag).FileSuffix + ".DJA";
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::OpenOrFail(const std::string& dos_name, int record_length, const HostPaths& host) {
  std::string reason;
  if (!Open(dos_name, record_length, host, &reason)) throw StoreError("Cannot open " + dos_name + ": " + reason);
}

bool RecordFile::Open(const std::string& dos_name, int record_length, const HostPaths& host,
                      std::string* error) {
  // The old file goes first, so after a failed Open nothing is open, while name_ already holds the
  // new name for later error messages.
  Close();
  name_ = dos_name;
  record_length_ = record_length;

  std::optional<HostPaths::Mapped> mapped = host.Map(dos_name);
  if (!mapped) {
    if (error) *error = "no such drive";
    return false;
  }
  std::string why;
  int fd = OpenRegularFile(mapped->path, &why, &identity_);
  if (fd < 0 && mapped->listed) {
    // The folder's listing is older than the folder: look again, once.
    host.Refresh();
    mapped = host.Map(dos_name);
    fd = OpenRegularFile(mapped->path, &why, &identity_);
  }
  if (fd < 0) {
    if (error) *error = why;
    return false;
  }
  // Set only on success. The path and the identity taken at opening are what StillOpenAs compares
  // against later.
  fd_ = fd;
  host_path_ = std::move(mapped->path);
  return true;
}

// The stored fields are compared first, and the host is asked only if they match. A name that now
// maps to another path, or a path with a different identity or none, means the file has to be
// opened again.
bool RecordFile::StillOpenAs(const std::string& dos_name, int record_length, const HostPaths& host) const {
  if (fd_ < 0 || record_length != record_length_ || dos_name != name_) return false;
  const std::optional<HostPaths::Mapped> mapped = host.Map(dos_name);
  if (!mapped || mapped->path != host_path_) return false;
  const std::optional<FileIdentity> now = IdentityAt(host_path_);
  return now && *now == identity_;
}

// Exchanges the descriptor together with everything that describes it, so each descriptor keeps
// one owner and is closed once. A field added to the class must be swapped here too.
void RecordFile::Swap(RecordFile& other) noexcept {
  std::swap(fd_, other.fd_);
  name_.swap(other.name_);
  host_path_.swap(other.host_path_);
  std::swap(identity_, other.identity_);
  std::swap(record_length_, other.record_length_);
  buffer_.swap(other.buffer_);
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close harmless, such as the destructor's after an explicit one.
  fd_ = -1;
}

Record RecordFile::Read(int record_number) { return ReadRecords(record_number, 1)[0]; }

RecordRange RecordFile::ReadRecords(int first, int count) {
  // One buffer serves all reads of this file, so the next read overwrites the bytes of the last;
  // copy what must outlive it. A negative count reads as none.
  buffer_.resize(static_cast<size_t>(record_length_) * static_cast<size_t>(std::max(count, 0)));
  ReadRecordsInto(first, count, buffer_);
  return RecordRange{buffer_, record_length_};
}

void RecordFile::ReadRecordsInto(int first, int count, std::span<uint8_t> to) {
  if (fd_ < 0) throw StoreError("Data file " + name_ + " is not open");
  if (first < 1) throw StoreError("Bad record " + std::to_string(first) + " asked of " + name_);
  const size_t size = static_cast<size_t>(record_length_) * static_cast<size_t>(std::max(count, 0));
  if (to.size() < size) throw std::length_error("ReadRecordsInto: no room for the records");
  uint8_t* const bytes = to.data();
  // Records count from 1: record 3 of 140 bytes starts at byte 280. The cast comes before the
  // multiplication, so the product is computed in off_t.
  const off_t offset = static_cast<off_t>(first - 1) * record_length_;
  size_t got = 0;
  // pread may deliver less than asked, so the loop goes on from what it has; an interrupted call
  // is simply repeated.
  while (got < size) {
    const ssize_t n = ::pread(fd_, bytes + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw StoreError("Cannot read " + name_ + ": " + std::strerror(errno));
    // Not an error: an empty PriceFile yields a WeekCount of 0, and ScanDataPath leaves that pair
    // out.
    if (n == 0) break;  // the end of the file
    got += static_cast<size_t>(n);
  }
  // Past the end of the file a record reads as zero bytes.
  std::fill(bytes + got, bytes + size, uint8_t{0});
}

std::string RecordWeekDate(Record record) {
  if (record.size() < kWeekDateBytes) return std::string(kWeekDateBytes, '\0');
  // The date is the tail of the record, after the volumes: bytes 120 to 127 of a 128-byte record.
  // The string is a copy, so it outlives the read buffer.
  const Record date = record.last(kWeekDateBytes);
  return std::string(date.begin(), date.end());
}

}  // namespace velmorance
