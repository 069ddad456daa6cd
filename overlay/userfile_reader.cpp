// The UserFile reader: the whole file in memory, one number per field.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <new>
#include <string>

#include "base/std_gaps.h"
#include "overlay/userfile.h"
#include "screen/format.h"
#include "store/regular_file.h"

namespace velmorance {

namespace {

constexpr uint8_t kEndOfFileMark = 26;
constexpr uint64_t kLargestUserFile = 64ull << 20;  // far beyond any file of numbers a plot can show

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
  const auto [ptr, ec] = FromChars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    double wide = 0.0;
    const auto [wptr, wec] = FromChars(first, last, wide);
    const bool overflow = wec == std::errc() ? wide >= 1.0 : !d.negative_exponent;
    value = overflow ? std::numeric_limits<float>::max() : 0.0f;
  }
  return d.negative ? -value : value;
}

void UserFileReader::OpenBytes(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
  end_ = 0;
  while (end_ < bytes_.size() && bytes_[end_] != kEndOfFileMark) ++end_;
  checkpoints_.clear();
  memo_.clear();
  Rewind();
  open_ = true;
}

void UserFileReader::SkipValues(size_t n) {
  const size_t target = values_read_ + n;
  const size_t known = std::min(target / kCheckpointStride, checkpoints_.empty() ? 0 : checkpoints_.size() - 1);
  if (known * kCheckpointStride > values_read_) {
    position_ = checkpoints_[known];
    values_read_ = known * kCheckpointStride;
  }
  while (values_read_ < target && !AtEnd()) NextValue();
}

bool UserFileReader::Open(const std::string& host_path) {
  Close();
  // Only a regular file of a sane size: a device such as /dev/zero, a FIFO or a directory
  // never opens, and nothing is read without bound.
  FileIdentity opened;
  const int fd = OpenRegularFile(host_path, nullptr, &opened);
  if (fd < 0) return false;
  std::vector<uint8_t> bytes;
  bool ok = true;
  if (opened.size < 0 || static_cast<uint64_t>(opened.size) > kLargestUserFile) {
    ok = false;
  } else {
    try {
      bytes.resize(static_cast<size_t>(opened.size));
      size_t got = 0;
      while (ok && got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = n == 0;  // a file that shrank while read ends where it ends
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      bytes.resize(got);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) return false;
  OpenBytes(std::move(bytes));
  return true;
}

void UserFileReader::Close() {
  open_ = false;
  bytes_.clear();
  bytes_.shrink_to_fit();
  end_ = 0;
  checkpoints_.clear();
  memo_.clear();
  Rewind();
}

float UserFileReader::NextValue() {
  if (values_read_ % kCheckpointStride == 0 && values_read_ / kCheckpointStride == checkpoints_.size()) {
    checkpoints_.push_back(position_);
  }
  const size_t number = values_read_++;
  if (const auto known = memo_.find(number); known != memo_.end()) {
    position_ = known->second.next;
    return known->second.value;
  }
  const float value = ReadValue();
  if (memo_.size() >= kMemoLimit) memo_.clear();
  memo_.emplace(number, Converted{value, position_});
  return value;
}

float UserFileReader::ReadValue() {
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
