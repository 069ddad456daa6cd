// The two layouts of a year's PriceFile and VolumeFile, their names and their records.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/hostpath.h"

namespace velmorance {

// A data file the run cannot go on without could not be opened or read; the message names the
// file and the system's reason.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr char kShortLayout = ' ';
inline constexpr char kLongLayout = 'N';

struct LayoutInfo {
  int PriceRecordLength;   // 140 or 160
  int VolumeRecordLength;  // 128 or 148
  int PricesPerDay;        // 7 or 8
  int VolumesPerDay;       // 6 or 7
  const char* FileSuffix;  // "" or "N"
};
LayoutInfo InfoForLayout(char layout_flag);  // "N" is LongLayout, anything else ShortLayout

std::string YearDigits(int year);  // last two characters of the decimal text: 100 gives "00"
std::string PriceFileName(const std::string& data_path, int year, char layout_flag);
std::string VolumeFileName(const std::string& data_path, int year, char layout_flag);

int16_t DecodeInt16(const uint8_t* bytes);  // little-endian
float DecodeSingle(const uint8_t* bytes);   // little-endian IEEE single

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
  const std::string& name() const { return name_; }

  // Reads record r (from 1), or the record after the last one read. Throws StoreError when
  // the system reports a read error.
  const std::vector<uint8_t>& Read(int record_number);
  const std::vector<uint8_t>& ReadNext();

 private:
  int fd_ = -1;
  std::string name_;
  int record_length_ = 0;
  int next_record_ = 1;
  std::vector<uint8_t> buffer_;
};

// Value k (from 1) of a record: the IEEE single at byte offset 4 * (k - 1).
inline float RecordValue(const std::vector<uint8_t>& record, int k) {
  return DecodeSingle(record.data() + 4 * (k - 1));
}
// The WeekDate: the last 8 bytes of a VolumeFile record, as stored.
std::string RecordWeekDate(const std::vector<uint8_t>& record);

}  // namespace velmorance
