// The stand-ins for std::bit_cast and the floating-point to_chars / from_chars. Their own
// oracle holds everywhere (the WebAssembly build has no standard functions to compare with):
// every single of a sweep and every edge value reads back to the same bits, and the shortest
// form is never longer than printf's %.9g. Where the standard library has the functions, the
// stand-ins must also write and read exactly as they do.
#include "base/std_gaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace velmorance {
namespace {

using Limits = std::numeric_limits<float>;

std::string Shortest(float v) {
  char buf[64];
  const auto res = portable::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(res.ec, std::errc());
  return std::string(buf, res.ptr);
}

std::vector<float> EdgeValues() {
  std::vector<float> values = {0.0f,         -0.0f,         Limits::denorm_min(), -Limits::denorm_min(),
                               Limits::min(), Limits::max(), -Limits::max(),      1.0f,
                               -1.0f,        0.1f,          1e-10f,              3.4e38f,
                               123456789.0f, 16777216.0f,   16777217.0f,         1e7f,
                               1e8f,         1e16f,         9999999.0f,          0.001f,
                               1e-5f,        2.5f,          1.17549421e-38f,     Limits::infinity(),
                               -Limits::infinity()};
  for (float p = 1e-38f; p < 1e38f; p *= 10.0f) values.push_back(p);
  const size_t n = values.size();
  for (size_t i = 0; i < n; ++i) {
    if (std::isinf(values[i])) continue;
    values.push_back(std::nextafter(values[i], Limits::infinity()));
    values.push_back(std::nextafter(values[i], -Limits::infinity()));
  }
  return values;
}

// Bit patterns spread over every sign, exponent and mantissa, NaNs left out.
template <class F>
void ForSweep(F each, uint64_t step = 4099) {
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += step) {
    const float v = BitCast<float>(static_cast<uint32_t>(bits));
    if (!std::isnan(v)) each(v);
  }
  for (float v : EdgeValues()) each(v);
}

TEST(StdGaps, BitCastKeepsTheBits) {
  static_assert(BitCast<uint32_t>(1.0f) == 0x3F800000u);
  static_assert(BitCast<float>(0xC0490FDBu) == -3.14159274f);
  constexpr uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint64_t expected;
  std::memcpy(&expected, bytes, sizeof expected);
  EXPECT_EQ(BitCast<uint64_t>(bytes), expected);
}

TEST(StdGaps, ShortestFormReadsBackToTheSameBitsAndIsNoLongerThanNineDigits) {
  int failures = 0;
  ForSweep([&](float v) {
    const std::string text = Shortest(v);
    float back = std::numeric_limits<float>::quiet_NaN();
    const auto res = portable::FromChars(text.data(), text.data() + text.size(), back);
    char g9[64];
    const int g9_len = std::snprintf(g9, sizeof g9, "%.9g", static_cast<double>(v));
    const bool ok = res.ec == std::errc() && res.ptr == text.data() + text.size() &&
                    BitCast<uint32_t>(back) == BitCast<uint32_t>(v) && static_cast<int>(text.size()) <= g9_len;
    if (!ok && ++failures <= 10) {
      ADD_FAILURE() << "bits " << std::hex << BitCast<uint32_t>(v) << ": wrote \"" << text << "\", %.9g \"" << g9
                    << "\", read back bits " << BitCast<uint32_t>(back);
    }
  });
  EXPECT_EQ(failures, 0);
}

TEST(StdGaps, NotANumberReadsBackAsOne) {
  const std::string text = Shortest(Limits::quiet_NaN());
  float back = 0;
  portable::FromChars(text.data(), text.data() + text.size(), back);
  EXPECT_TRUE(std::isnan(back)) << text;
}

// With 120 digits after the first the expansion of a single is exact, so it reads back to
// the very value; fewer digits round as printf does (ties to even on the exact binary value).
TEST(StdGaps, ScientificWithPrecision) {
  char buf[200];
  ForSweep([&](float v) {
    if (std::isinf(v)) return;
    const auto res = portable::ToChars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 120);
    ASSERT_EQ(res.ec, std::errc());
    double back = 0;
    portable::FromChars(buf, res.ptr, back);
    ASSERT_EQ(back, static_cast<double>(v)) << std::string_view(buf, static_cast<size_t>(res.ptr - buf));
  }, 16411);
  struct Case { double value; int precision; const char* text; } cases[] = {
      {0.125, 1, "1.2e-01"}, {0.375, 1, "3.8e-01"}, {2.5, 0, "2e+00"}, {1e100, 2, "1.00e+100"}, {-0.0, 0, "-0e+00"},
  };
  for (const Case& c : cases) {
    const auto res = portable::ToChars(buf, buf + sizeof buf, c.value, std::chars_format::scientific, c.precision);
    EXPECT_EQ(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), c.text);
  }
  EXPECT_EQ(portable::ToChars(buf, buf + 3, 1.5, std::chars_format::scientific, 3).ec, std::errc::value_too_large);
  EXPECT_EQ(portable::ToChars(buf, buf + 1, 1e30f).ec, std::errc::value_too_large);
}

struct ReadCase {
  const char* text;
  size_t used;  // characters taken
  std::errc ec;
  double value;  // as a double; the float case reads the same text
};

TEST(StdGaps, ReadsTheGeneralFormatOnly) {
  const double inf = std::numeric_limits<double>::infinity();
  const ReadCase cases[] = {
      {"1.5", 3, std::errc(), 1.5},          {"-2.25e1x", 7, std::errc(), -22.5},
      {"1e", 1, std::errc(), 1.0},           {"1e+", 1, std::errc(), 1.0},
      {".5", 2, std::errc(), 0.5},           {"5.", 2, std::errc(), 5.0},
      {"+1", 0, std::errc::invalid_argument, 0}, {" 1", 0, std::errc::invalid_argument, 0},
      {"-", 0, std::errc::invalid_argument, 0},  {".", 0, std::errc::invalid_argument, 0},
      {"0x10", 1, std::errc(), 0.0},         {"Infinity!", 8, std::errc(), inf},
      {"-inf", 4, std::errc(), -inf},        {"1e999", 5, std::errc::result_out_of_range, 0},
      {"1e-999", 6, std::errc::result_out_of_range, 0},
  };
  for (const ReadCase& c : cases) {
    double value = 0;
    const auto res = portable::FromChars(c.text, c.text + std::strlen(c.text), value);
    EXPECT_EQ(static_cast<size_t>(res.ptr - c.text), c.used) << c.text;
    EXPECT_EQ(res.ec, c.ec) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // A single: too large for it, or rounding to zero, is out of range and leaves the value;
  // a subnormal is read.
  auto read = [](std::string_view text, float& value) {
    return portable::FromChars(text.data(), text.data() + text.size(), value).ec;
  };
  float f = 7.0f;
  EXPECT_EQ(read("1e39", f), std::errc::result_out_of_range);
  EXPECT_EQ(read("1e-50", f), std::errc::result_out_of_range);
  EXPECT_EQ(f, 7.0f);
  EXPECT_EQ(read("1.4e-45", f), std::errc());
  EXPECT_EQ(f, Limits::denorm_min());
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has them, the stand-ins write and read exactly as it does.
TEST(StdGaps, SameAsTheStandardLibrary) {
  int failures = 0;
  char mine[200], theirs[200];
  ForSweep([&](float v) {
    const auto a = portable::ToChars(mine, mine + sizeof mine, v);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, v);
    const std::string_view x(mine, static_cast<size_t>(a.ptr - mine)), y(theirs, static_cast<size_t>(b.ptr - theirs));
    if (x != y && ++failures <= 10) ADD_FAILURE() << "shortest: " << x << " vs " << y;
    for (int precision : {0, 6, 15, 120}) {
      const auto c = portable::ToChars(mine, mine + sizeof mine, v, std::chars_format::scientific, precision);
      const auto d = std::to_chars(theirs, theirs + sizeof theirs, v, std::chars_format::scientific, precision);
      const std::string_view p(mine, static_cast<size_t>(c.ptr - mine)), q(theirs, static_cast<size_t>(d.ptr - theirs));
      if (p != q && ++failures <= 10) ADD_FAILURE() << "scientific " << precision << ": " << p << " vs " << q;
    }
  }, 16411);
  for (const char* text : {"1.5", "-2.25e1x", "1e", "1e+", ".5", "5.", "+1", " 1", "-", ".", "0x10", "Infinity!",
                           "-inf", "nan(abc)", "1e999", "1e-999", "1e39", "1e-50", "1.4e-45", "3.4028236e38",
                           "0.000000000000000000000000000000000000000000001"}) {
    const char* end = text + std::strlen(text);
    float f1 = 1, f2 = 1;
    double d1 = 1, d2 = 1;
    const auto a = portable::FromChars(text, end, f1), b = std::from_chars(text, end, f2);
    const auto c = portable::FromChars(text, end, d1), d = std::from_chars(text, end, d2);
    EXPECT_EQ(a.ptr, b.ptr) << text;
    EXPECT_EQ(a.ec, b.ec) << text;
    EXPECT_EQ(BitCast<uint32_t>(f1), BitCast<uint32_t>(f2)) << text;
    EXPECT_EQ(c.ptr, d.ptr) << text;
    EXPECT_EQ(c.ec, d.ec) << text;
    EXPECT_EQ(BitCast<uint64_t>(d1), BitCast<uint64_t>(d2)) << text;
  }
  EXPECT_EQ(failures, 0);
}
#endif

}  // namespace
}  // namespace velmorance
