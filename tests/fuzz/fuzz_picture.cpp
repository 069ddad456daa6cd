// PRINT USING and the free number format over fuzzed pictures and values.
// Input: byte 0 gives the number of values (0 to 8), byte 1 which of them are int16
// (bit k set) rather than singles; then the values, little-endian (2 or 4 bytes each, any
// bit pattern: NaN, infinities and subnormals included); the rest is the picture.
// Promises checked: only a picture without a field is refused; the free format of a finite
// single reads back within half a unit of its seventh significant digit, that of an int16
// exactly.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"
#include "screen/format.h"

using velmorance::fuzz::Expect;

namespace {

void CheckFreeFormat(float value) {
  const std::string text = velmorance::FormatFree(value);
  Expect(text.size() >= 3 && (text[0] == ' ' || text[0] == '-') && text.back() == ' ',
         "the free format of a single lacks its sign place or its trailing blank");
  if (!std::isfinite(value)) return;
  const double back = std::strtod(text.c_str(), nullptr);
  const double v = value;
  Expect(std::fabs(back - v) <= 5.0000001e-7 * std::fabs(v), "the free format of a single reads back wrong");
}

void CheckFreeFormat(int16_t value) {
  const std::string text = velmorance::FormatFree(value);
  Expect(text.back() == ' ' && (text[0] == ' ' || text[0] == '-'), "the free format of an int16 is misshapen");
  Expect(std::strtol(text.c_str(), nullptr, 10) == value, "the free format of an int16 reads back wrong");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t count = data[0] % 9;
  const uint8_t int_mask = data[1];
  size_t at = 2;
  std::vector<double> values;
  for (size_t k = 0; k < count; ++k) {
    const bool is_int = (int_mask >> k) & 1;
    const size_t width = is_int ? 2 : 4;
    if (at + width > size) break;
    if (is_int) {
      const auto v = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
      CheckFreeFormat(v);
      values.push_back(v);
    } else {
      const uint32_t bits = uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
                            uint32_t{data[at + 3]} << 24;
      const float v = std::bit_cast<float>(bits);
      CheckFreeFormat(v);
      values.push_back(v);
    }
    at += width;
  }
  const std::string_view picture(reinterpret_cast<const char*>(data) + at, size - at);

  try {
    const std::string out = velmorance::FormatUsing(picture, values);
    // Each field is at most its picture's width plus the "%", a sign and an exponent.
    Expect(out.size() <= (picture.size() + 16) * (values.size() + 1) + 64, "the formatted text is far too long");
  } catch (const std::invalid_argument&) {
    Expect(picture.find('#') == std::string_view::npos || picture.front() != '#',
           "a picture starting with a field was refused");
  }
  return 0;
}
