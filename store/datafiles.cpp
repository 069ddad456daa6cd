// The year files: layouts, names, little-endian decoding and the fixed-record reader.
#include "store/datafiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "shell/fatal.h"

namespace velmorance {

LayoutInfo InfoForLayout(char layout_flag) {
  if (layout_flag == kLongLayout) return LayoutInfo{160, 148, 8, 7, "N"};
  return LayoutInfo{140, 128, 7, 6, ""};
}

std::string YearDigits(int year) {
  const std::string text = std::to_string(year);
  return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

std::string PriceFileName(const std::string& data_path, int year, char layout_flag) {
  return data_path + "DJ" + YearDigits(year) + InfoForLayout(layout_flag).file_suffix + ".DJA";
}

std::string VolumeFileName(const std::string& data_path, int year, char layout_flag) {
  return data_path + "VOL" + YearDigits(year) + InfoForLayout(layout_flag).file_suffix + ".DJA";
}

// Assembled byte by byte, so the result does not depend on the host's byte order.
int16_t DecodeInt16(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

float DecodeSingle(const uint8_t* bytes) {
  const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  float value;
  static_assert(sizeof value == sizeof bits);
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::OpenOrFail(const std::string& dos_name, int record_length, const EnvLookup& env) {
  std::string reason;
  if (!Open(dos_name, record_length, env, &reason)) throw FatalError("Cannot open " + dos_name + ": " + reason);
}

bool RecordFile::Open(const std::string& dos_name, int record_length, const EnvLookup& env,
                      std::string* error) {
  Close();
  name_ = dos_name;
  record_length_ = record_length;
  next_record_ = 1;
  buffer_.assign(static_cast<size_t>(record_length), 0);

  const std::optional<std::string> host = MapDosName(dos_name, env);
  if (!host) {
    if (error) *error = "no such drive";
    return false;
  }
  std::FILE* f = std::fopen(host->c_str(), "rb");
  if (f == nullptr) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  // A directory opens on this system but could never have opened as a data file.
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    if (error) *error = std::strerror(EISDIR);
    return false;
  }
  file_ = f;
  return true;
}

void RecordFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

const std::vector<uint8_t>& RecordFile::Read(int record_number) {
  if (file_ == nullptr) throw FatalError("Data file " + name_ + " is not open");
  if (record_number < 1) {
    throw FatalError("Bad record " + std::to_string(record_number) + " asked of " + name_);
  }
  const long offset = static_cast<long>(record_number - 1) * record_length_;
  if (std::fseek(file_, offset, SEEK_SET) != 0) {
    throw FatalError("Cannot read " + name_ + ": " + std::strerror(errno));
  }
  const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (got < buffer_.size()) {
    if (std::ferror(file_)) {
      const int reason = errno;
      std::clearerr(file_);
      throw FatalError("Cannot read " + name_ + ": " + std::strerror(reason));
    }
    // Past the end of the file a record reads as zero bytes.
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(got), buffer_.end(), uint8_t{0});
    std::clearerr(file_);
  }
  next_record_ = record_number + 1;
  return buffer_;
}

const std::vector<uint8_t>& RecordFile::ReadNext() { return Read(next_record_); }

std::string RecordWeekDate(const std::vector<uint8_t>& record) {
  if (record.size() < 8) return std::string(8, '\0');
  return std::string(record.end() - 8, record.end());
}

}  // namespace velmorance
