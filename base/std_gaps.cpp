/*
 * Converts floating-point numbers to and from text through the C library, with results in the form
 * of to_chars and from_chars. Writing builds the text in a buffer of its own and passes it to
 * Copy, which writes nothing if the caller's range is too small. Reading first measures the number
 * with NumberExtent, so that strtof or strtod sees only the characters accepted. A CLocale is held
 * wherever the decimal point matters.
 */
#include "base/std_gaps.h"

#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace velmorance::portable {

namespace {

// printf and strtod in the "C" locale whatever the program's locale is (a terminal may set
// one whose decimal point is a comma), for the current thread only.
class CLocale {
 public:
  CLocale() {
    // Created once and shared by all later objects. If that fails, previous_ stays null and the
    // destructor restores nothing.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c) previous_ = uselocale(c);
  }
  ~CLocale() {
    if (previous_) uselocale(previous_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

std::to_chars_result Copy(char* first, char* last, const char* text, size_t n) {
  // An exact fit is enough, as no terminator is written.
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

bool SameBits(float a, float b) { return BitCast<uint32_t>(a) == BitCast<uint32_t>(b); }

// The shortest significant digits of a finite nonzero magnitude that read back to it, and
// the decimal exponent of the first: magnitude ~ d.ddd x 10^exponent.
void ShortestDigits(float magnitude, std::string& digits, int& exponent) {
  char buf[32];
  // Tries one significant digit, then two, and stops at the first text that reads back to the same
  // bits. Nine digits identify any single, so the last try needs no check.
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(magnitude));
    if (precision == 8 || SameBits(std::strtof(buf, nullptr), magnitude)) break;
  }
  const char* e = std::strchr(buf, 'e');
  digits.clear();
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') digits += *p;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(e + 1);
}

// How far a general-format number runs from `first`: [-]digits[.digits][e[+-]digits],
// inf, infinity or nan[(chars)]; 0 when none starts there.
size_t NumberExtent(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  auto word = [&](std::string_view w) {
    return static_cast<size_t>(last - p) >= w.size() && SameIgnoringCase(std::string_view(p, w.size()), w);
  };
  // Tested before "inf", which would otherwise match and leave "inity" unread.
  if (word("infinity")) return static_cast<size_t>(p + 8 - first);
  if (word("inf")) return static_cast<size_t>(p + 3 - first);
  if (word("nan")) {
    p += 3;
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      // Without the closing parenthesis only "nan" counts, and the rest is left to the caller.
      if (q < last && *q == ')') p = q + 1;
    }
    return static_cast<size_t>(p - first);
  }
  auto digit = [&](const char* q) { return q < last && *q >= '0' && *q <= '9'; };
  size_t digits = 0;
  for (; digit(p); ++p) ++digits;
  if (p < last && *p == '.') {
    ++p;
    for (; digit(p); ++p) ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" are numbers, "." is not.
  if (digits == 0) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    // An exponent counts only if it has a digit: "1e+" ends after the 1.
    if (digit(q)) {
      while (digit(q)) ++q;
      p = q;
    }
  }
  return static_cast<size_t>(p - first);
}

template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
  const size_t n = NumberExtent(first, last);
  if (n == 0) return {first, std::errc::invalid_argument};
  // The copy supplies the terminator strtod needs and keeps it from reading on: of "0x10" only the
  // "0" is passed.
  const std::string text(first, n);
  const CLocale c;
  // The C library sets errno on failure but does not clear it on success.
  errno = 0;
  char* end = nullptr;
  T read;
  if constexpr (sizeof(T) == sizeof(float)) {
    // Reading straight to single avoids rounding twice, once to double and again to float.
    read = std::strtof(text.c_str(), &end);
  } else {
    read = std::strtod(text.c_str(), &end);
  }
  const bool range_error = errno == ERANGE;
  // ERANGE may also be set for a tiny result that is still nonzero; such a value is kept.
  if (range_error && (std::isinf(read) || read == 0)) return {first + n, std::errc::result_out_of_range};
  value = read;
  return {first + n, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
  char out[64];
  size_t n = 0;
  // The sign bit, unlike a comparison with zero, also catches negative zero, written "-0".
  if (std::signbit(value)) out[n++] = '-';
  const float magnitude = std::fabs(value);
  if (std::isnan(value) || std::isinf(value)) {
    const char* word = std::isnan(value) ? "nan" : "inf";
    std::memcpy(out + n, word, 3);
    return Copy(first, last, out, n + 3);
  }
  if (magnitude == 0) {
    out[n++] = '0';
    return Copy(first, last, out, n);
  }
  std::string digits;
  int exponent = 0;
  {
    const CLocale c;
    ShortestDigits(magnitude, digits, exponent);
  }
  const int count = static_cast<int>(digits.size());
  // Scientific: d[.ddd]e+XX, at least two exponent digits.
  const int abs_exponent = exponent < 0 ? -exponent : exponent;
  // For 10000 both forms take 5 characters and fixed wins; for 100000 fixed needs 6, so "1e+05" is
  // written.
  const int scientific_len = count + (count > 1 ? 1 : 0) + 2 + (abs_exponent >= 100 ? 3 : 2);
  // Fixed: the digits with zeros to fill out to the point, or 0.000ddd.
  const int fixed_len = exponent >= count - 1 ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;
  if (fixed_len <= scientific_len) {
    if (exponent >= count - 1) {
      // An integer: its exact digits, which are as many and read back the same.
      const CLocale c;
      n += static_cast<size_t>(std::snprintf(out + n, sizeof out - n, "%.0f", static_cast<double>(magnitude)));
    } else if (exponent >= 0) {
      // For 12.5 the digits are 125 and the exponent 1: "12" goes before the point and "5" after
      // it.
      std::memcpy(out + n, digits.data(), static_cast<size_t>(exponent + 1));
      n += static_cast<size_t>(exponent + 1);
      out[n++] = '.';
      std::memcpy(out + n, digits.data() + exponent + 1, static_cast<size_t>(count - exponent - 1));
      n += static_cast<size_t>(count - exponent - 1);
    } else {
      out[n++] = '0';
      out[n++] = '.';
      // For 0.00125 the exponent is -3, so two zeros go between the point and 125.
      for (int i = -1; i > exponent; --i) out[n++] = '0';
      std::memcpy(out + n, digits.data(), digits.size());
      n += digits.size();
    }
  } else {
    out[n++] = digits[0];
    if (count > 1) {
      out[n++] = '.';
      std::memcpy(out + n, digits.data() + 1, digits.size() - 1);
      n += digits.size() - 1;
    }
    n += static_cast<size_t>(std::snprintf(out + n, sizeof out - n, "e%c%02d", exponent < 0 ? '-' : '+', abs_exponent));
  }
  return Copy(first, last, out, n);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
  const char* conversion = format == std::chars_format::scientific ? "%.*e"
                     : format == std::chars_format::fixed    ? "%.*f"
                     : format == std::chars_format::general  ? "%.*g"
                                                             : nullptr;
  // Other formats, such as hex, are refused. So is a negative precision, which printf would treat
  // as if none were given.
  if (!conversion || precision < 0) return {first, std::errc::invalid_argument};
  const CLocale c;
  // The first call only measures; the second writes, with one byte more for the terminator, which
  // Copy leaves out.
  const int needed = std::snprintf(nullptr, 0, conversion, precision, value);
  if (needed < 0) return {first, std::errc::invalid_argument};
  std::string text(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(text.data(), text.size(), conversion, precision, value);
  return Copy(first, last, text.data(), static_cast<size_t>(needed));
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return ReadNumber(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return ReadNumber(first, last, value);
}

}  // namespace velmorance::portable
