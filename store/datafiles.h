// The two layouts of a year's PriceFile and VolumeFile, their names and their records.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/std_gaps.h"
#include "store/hostpath.h"
#include "store/regular_file.h"

namespace velmorance {

// A data file the run cannot go on without could not be opened or read; the message names the
// file and the system's reason.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr char kShortLayout = ' ';
inline constexpr char kLongLayout = 'N';

// A record holds five trading days, Monday first, each day's values one after the other, every
// value an IEEE single; a VolumeFile record ends with the WeekDate.
inline constexpr int kDaysPerWeek = 5;
inline constexpr int kValueBytes = 4;
inline constexpr int kWeekDateBytes = 8;

struct LayoutInfo {
  int PriceRecordLength;   // 140 or 160
  int VolumeRecordLength;  // 128 or 148
  int PricesPerDay;        // 7 or 8
  int VolumesPerDay;       // 6 or 7
  const char* FileSuffix;  // "" or "N"
  const char* Name;        // "short" or "long"
};
LayoutInfo InfoForLayout(char layout_flag);  // "N" is LongLayout, anything else ShortLayout

std::string YearDigits(int year);  // last two characters of the decimal text: 100 gives "00"
std::string PriceFileName(const std::string& data_path, int year, char layout_flag);
std::string VolumeFileName(const std::string& data_path, int year, char layout_flag);

// Assembled byte by byte, so the result does not depend on the host's byte order. Inline: a
// plot decodes every value of its 52 weeks on each redraw.
inline int16_t DecodeInt16(const uint8_t* bytes) {  // little-endian
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}
inline float DecodeSingle(const uint8_t* bytes) {  // little-endian IEEE single
  const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return BitCast<float>(bits);
}

// One record's bytes, and a run of consecutive records read at once.
using Record = std::span<const uint8_t>;
struct RecordRange {
  std::span<const uint8_t> bytes;
  int record_length = 0;
  Record operator[](int i) const {  // from 0
    return bytes.subspan(static_cast<size_t>(i) * static_cast<size_t>(record_length),
                         static_cast<size_t>(record_length));
  }
};

// A read-only random-access file of fixed-length records, numbered from 1. Bytes of a
// record that lie past the end of the file read as zero.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens the DOS-form name read-only. False, with the system's reason, when it cannot open.
  bool Open(const std::string& dos_name, int record_length, const HostPaths& host, std::string* error);
  // The same for a file the run cannot go on without: throws StoreError naming it and the reason.
  void OpenOrFail(const std::string& dos_name, int record_length, const HostPaths& host);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // True when this file is open as `dos_name` with `record_length` and the name still leads to
  // the very file opened, unchanged since: reading on through it then reads what opening the
  // name again would, without the cost of an open.
  bool StillOpenAs(const std::string& dos_name, int record_length, const HostPaths& host) const;
  void Swap(RecordFile& other) noexcept;
  const std::string& name() const { return name_; }

  // Reads record r (from 1). Throws StoreError when the system reports a read error, and for a
  // record number below 1. The record stays valid until the next read of this file.
  Record Read(int record_number);
  // Reads `count` consecutive records from `first` with one read of the file (a plot's pass
  // over a year takes its weeks this way). Valid until the next read of this file.
  RecordRange ReadRecords(int first, int count);
  // The same read into `to`, which holds count records (and keeps them).
  void ReadRecordsInto(int first, int count, std::span<uint8_t> to);

 private:
  int fd_ = -1;
  std::string name_;
  std::string host_path_;   // where name_ led when it was opened
  FileIdentity identity_;   // and what it led to
  int record_length_ = 0;
  std::vector<uint8_t> buffer_;
};

// Value k (from 1) of a record: the IEEE single at byte offset 4 * (k - 1).
inline float RecordValue(Record record, int k) { return DecodeSingle(record.data() + kValueBytes * (k - 1)); }
// The WeekDate: the last 8 bytes of a VolumeFile record, as stored.
std::string RecordWeekDate(Record record);

}  // namespace velmorance
