// The UserFile reader: the whole file in memory, one number per field.
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include "overlay/userfile.h"

namespace velmorance {

namespace {

constexpr uint8_t kEndOfFileMark = 26;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line feed alone ends a line like carriage return and line feed.
bool EndsField(uint8_t c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

float ConvertField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n')) ++i;

  // The longest prefix that reads as a number: sign, digits, point and fraction, exponent.
  std::string text;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int digits = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i, ++digits) text += field[i];
  if (i < field.size() && field[i] == '.') {
    text += field[i++];
    for (; i < field.size() && IsDigit(field[i]); ++i, ++digits) text += field[i];
  }
  if (digits == 0) return 0.0f;
  bool negative_exponent = false;
  if (i < field.size() && (field[i] == 'E' || field[i] == 'e' || field[i] == 'D' || field[i] == 'd')) {
    size_t k = i + 1;
    std::string exponent = "e";
    if (k < field.size() && (field[k] == '+' || field[k] == '-')) {
      negative_exponent = field[k] == '-';
      exponent += field[k++];
    }
    const size_t first_digit = k;
    for (; k < field.size() && IsDigit(field[k]); ++k) exponent += field[k];
    if (k > first_digit) text += exponent;  // "1E" alone is the number 1
  }

  // Read straight into a single, so the decimal text is rounded once.
  float value = 0.0f;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    double wide = 0.0;
    const auto [wptr, wec] = std::from_chars(text.data(), text.data() + text.size(), wide);
    const bool overflow = wec == std::errc() ? wide >= 1.0 : !negative_exponent;
    value = overflow ? std::numeric_limits<float>::max() : 0.0f;
  }
  return negative ? -value : value;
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
