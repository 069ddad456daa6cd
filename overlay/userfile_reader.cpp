// The UserFile reader: the whole file in memory, one number per field.
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include "overlay/userfile.h"
#include "screen/format.h"

namespace velmorance {

namespace {

constexpr uint8_t kEndOfFileMark = 26;

// A line feed alone ends a line like carriage return and line feed.
bool EndsField(uint8_t c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

float ConvertField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n')) ++i;

  const DecimalPrefix d = ScanDecimalPrefix(field, i);
  if (d.digits == 0) return 0.0f;

  // Read straight into a single, so the decimal text is rounded once.
  float value = 0.0f;
  const char* first = d.number.data() + (d.negative ? 1 : 0);
  const char* last = d.number.data() + d.number.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    double wide = 0.0;
    const auto [wptr, wec] = std::from_chars(first, last, wide);
    const bool overflow = wec == std::errc() ? wide >= 1.0 : !d.negative_exponent;
    value = overflow ? std::numeric_limits<float>::max() : 0.0f;
  }
  return d.negative ? -value : value;
}

void UserFileReader::OpenBytes(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
  end_ = 0;
  while (end_ < bytes_.size() && bytes_[end_] != kEndOfFileMark) ++end_;
  position_ = 0;
  open_ = true;
}

bool UserFileReader::Open(const std::string& host_path) {
  Close();
  // Read-only; a directory opens on some systems but fails at the first read.
  std::FILE* f = std::fopen(host_path.c_str(), "rb");
  if (f == nullptr) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  OpenBytes(std::move(bytes));
  return true;
}

void UserFileReader::Close() {
  open_ = false;
  bytes_.clear();
  bytes_.shrink_to_fit();
  end_ = 0;
  position_ = 0;
}

float UserFileReader::NextValue() {
  size_t p = position_;
  const auto at = [&](size_t i) { return i < end_ ? static_cast<int>(bytes_[i]) : -1; };
  // Consumes a line end at p: CR with a line feed right after it, or a line feed alone.
  const auto take_line_end = [&] {
    if (at(p) == '\r') {
      ++p;
      if (at(p) == '\n') ++p;
      return true;
    }
    if (at(p) == '\n') {
      ++p;
      return true;
    }
    return false;
  };

  while (at(p) == ' ') ++p;
  if (take_line_end()) {  // an empty field at a line end
    position_ = p;
    return 0.0f;
  }

  const size_t start = p;
  while (p < end_ && !EndsField(bytes_[p])) ++p;
  const std::string_view field(reinterpret_cast<const char*>(bytes_.data()) + start, p - start);

  if (at(p) == ',') {
    ++p;
  } else if (at(p) == ' ') {
    while (at(p) == ' ') ++p;
    if (at(p) == ',') ++p;
    else take_line_end();
  } else {
    take_line_end();
  }
  position_ = p;
  return ConvertField(field);
}

}  // namespace velmorance
