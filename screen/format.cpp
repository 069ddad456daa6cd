// Number formats of the console (free format and pictures) and the scanning of typed answers.
#include "screen/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/std_gaps.h"

namespace velmorance {

namespace {

// A positive finite magnitude as significant digits and the position of the decimal point:
// magnitude = 0.d1 d2 d3 ... x 10^point, i.e. `point` digits stand before the point.
struct Digits {
  std::string digits;
  int point = 0;
};

// The magnitude correctly rounded to `precision` digits after the first (std::to_chars
// rounds the exact binary value, ties to even, as printf does). With precision 120 the
// expansion of any single is exact: a single has at most 112 significant digits.
Digits Expand(double magnitude, int precision) {
  char buf[160];
  const auto res = ToChars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  Digits d;
  d.digits.reserve(static_cast<size_t>(precision) + 1);
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  d.point = exponent + 1;
  return d;
}

// Adds one to a decimal digit string; returns true when it grew by a digit ("999" -> "1000").
bool Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Keeps the first `keep` (>= 1) significant digits, rounding up in magnitude when the first
// digit dropped is 5 or more. The point moves when the carry adds a digit.
Digits RoundSignificant(Digits d, size_t keep) {
  if (d.digits.size() <= keep) {
    d.digits.append(keep - d.digits.size(), '0');
    return d;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up && Increment(d.digits)) {
    d.digits.pop_back();
    ++d.point;
  }
  return d;
}

// Seven significant digits, cut from the exact expansion and rounded half up. Eight
// correctly rounded digits decide it unless the eighth is a 5: only then can the exact
// value lie on either side of the half, and the exact expansion is taken.
Digits SevenDigits(double magnitude) {
  Digits eight = Expand(magnitude, 7);
  if (eight.digits[7] == '5') return RoundSignificant(Expand(magnitude, 120), 7);
  return RoundSignificant(std::move(eight), 7);
}

void StripTrailingZeros(std::string& s) {
  size_t end = s.find_last_not_of('0');
  s.erase(end == std::string::npos ? 0 : end + 1);
}

void AppendExponent(std::string& out, int exponent, size_t min_width) {
  out += exponent < 0 ? '-' : '+';
  char buf[8];
  const auto res = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
  const size_t len = static_cast<size_t>(res.ptr - buf);
  if (len < min_width) out.append(min_width - len, '0');
  out.append(buf, len);
}

// ---- Pictures ----

struct Field {
  int positions = 0;     // integer positions, "#" and "," alike
  bool separators = false;
  bool point = false;
  int decimals = 0;
};

// Appends the literal text of the picture from `pos` to the next field and reads that
// field; nullopt (with `pos` at the end) when the picture holds no further field.
std::optional<Field> CopyToNextField(std::string_view pic, size_t& pos, std::string& out) {
  while (pos < pic.size()) {
    const char c = pic[pos];
    if (c == '_') {
      out += pos + 1 < pic.size() ? pic[pos + 1] : '_';
      pos += 2;
    } else if (c == '#') {
      Field f;
      for (; pos < pic.size() && (pic[pos] == '#' || pic[pos] == ','); ++pos) {
        ++f.positions;
        if (pic[pos] == ',') f.separators = true;
      }
      if (pos < pic.size() && pic[pos] == '.') {
        f.point = true;
        for (++pos; pos < pic.size() && pic[pos] == '#'; ++pos) ++f.decimals;
      }
      return f;
    } else {
      // A plain scan: find_first_of looks up each character of a long literal in the set.
      size_t next = pos + 1;
      while (next < pic.size() && pic[next] != '_' && pic[next] != '#') ++next;
      out.append(pic.substr(pos, next - pos));
      pos = next;
    }
  }
  return std::nullopt;
}

// Powers of ten up to the largest count of decimals for which a single times 10^d, plus
// one half, is still exact in a double (24 bits of the single and 2.33 bits per factor 5).
constexpr int kExactDecimals = 11;
constexpr double kPow10[kExactDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};

// The magnitude times 10^decimals, rounded half up, as decimal digits (at least decimals + 1
// of them, leading zeros added), held in `buf` or, for the rare long ones, in `storage`.
//
// A single's product is exact, so the half-up rounding is decided on the exact value. The
// rule says "from the value's 16 significant digits", but for a single and at most 11
// decimals no 16-digit rounding can move the value across a half (the distance from a half
// is a multiple of the single's last bit, larger than the 16-digit rounding error), so both
// give the same digits, as long as the result has fewer than 16 digits (past them the rule
// writes zeros). Other values take the 16 digits literally.
std::string_view ScaledDigits(double magnitude, int decimals, std::array<char, 32>& buf, std::string& storage) {
  const size_t want = static_cast<size_t>(decimals) + 1;
  if (decimals <= kExactDecimals && magnitude <= std::numeric_limits<float>::max() &&
      static_cast<double>(static_cast<float>(magnitude)) == magnitude && magnitude * kPow10[decimals] < 1e15) {
    const auto scaled = static_cast<uint64_t>(std::floor(magnitude * kPow10[decimals] + 0.5));
    size_t n = static_cast<size_t>(std::to_chars(buf.data(), buf.data() + buf.size(), scaled).ptr - buf.data());
    if (n < want) {  // want is at most 12, n at most 15
      std::memmove(buf.data() + (want - n), buf.data(), n);
      std::memset(buf.data(), '0', want - n);
      n = want;
    }
    return {buf.data(), n};
  }
  storage.clear();
  if (magnitude != 0) {
    const Digits sixteen = Expand(magnitude, 15);
    const int keep = sixteen.point + decimals;
    if (keep > 0) {
      const auto k = static_cast<size_t>(keep);
      storage.append(sixteen.digits, 0, std::min(k, sixteen.digits.size()));
      if (k < sixteen.digits.size()) {
        if (sixteen.digits[k] >= '5') Increment(storage);
      } else {
        storage.append(k - sixteen.digits.size(), '0');
      }
    } else if (keep == 0 && sixteen.digits[0] >= '5') {
      storage.push_back('1');
    }
  }
  if (storage.size() < want) storage.insert(0, want - storage.size(), '0');
  return storage;
}

// A value more than four positions too wide: "%", a blank or "-", P-1 integer digits, the
// decimals, and the power of ten that makes the shown digits equal the value.
void AppendExponentField(const Field& f, bool negative, double magnitude, std::string& out) {
  size_t integer_digits = static_cast<size_t>(std::max(f.positions - 1, 0));
  size_t keep = std::max<size_t>(integer_digits + static_cast<size_t>(f.decimals), 1);
  Digits r = RoundSignificant(Expand(magnitude, 15), keep);
  out += negative ? "%-" : "% ";
  out.append(r.digits, 0, integer_digits);
  if (f.point) {
    out += '.';
    out.append(r.digits, integer_digits);
  }
  // shown = digits / 10^decimals; value = 0.digits x 10^point
  out += 'E';
  AppendExponent(out, r.point - static_cast<int>(keep) + f.decimals, 2);
}

// Not a number (a damaged record, say): "NAN" right-aligned in the field's whole width, so
// the columns stay where they are; a field narrower than that marks it with "%" as too wide.
void AppendNotANumber(const Field& f, std::string& out) {
  const int width = f.positions + (f.point ? 1 + f.decimals : 0);
  if (width >= 3) {
    out.append(static_cast<size_t>(width - 3), ' ');
    out += "NAN";
  } else {
    out += "%NAN";
  }
}

void AppendField(const Field& f, double value, std::string& out) {
  if (std::isnan(value)) return AppendNotANumber(f, out);
  if (std::isinf(value)) {
    out += std::signbit(value) ? "%-INF" : "%INF";
    return;
  }
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  std::array<char, 32> buf;
  std::string storage;
  const std::string_view scaled = ScaledDigits(magnitude, f.decimals, buf, storage);
  const size_t d = static_cast<size_t>(f.decimals);
  std::string_view integer = scaled.substr(0, scaled.size() - d);
  const std::string_view fraction = scaled.substr(scaled.size() - d);
  if (integer == "0") integer = {};  // a magnitude below 1 has no integer digits

  const int separators = f.separators && !integer.empty() ? static_cast<int>((integer.size() - 1) / 3) : 0;
  const int needed = static_cast<int>(integer.size()) + separators + (negative ? 1 : 0);
  if (needed - f.positions > 4) return AppendExponentField(f, negative, magnitude, out);

  if (needed <= f.positions) {
    const int fill = f.positions - needed;
    if (integer.empty() && fill >= 1) {
      out.append(static_cast<size_t>(fill - 1), ' ');
      if (negative) out += '-';
      out += '0';
    } else {
      out.append(static_cast<size_t>(fill), ' ');
      if (negative) out += '-';
    }
  } else {
    out += '%';
    if (negative) out += '-';
  }
  for (size_t i = 0; i < integer.size(); ++i) {
    if (separators && i > 0 && (integer.size() - i) % 3 == 0) out += ',';
    out += integer[i];
  }
  if (f.point) {
    out += '.';
    out += fraction;
  }
}

bool IsBlank(char c) { return c == ' '; }

bool OnlyBlanksFrom(std::string_view s, size_t i) {
  for (; i < s.size(); ++i)
    if (!IsBlank(s[i])) return false;
  return true;
}

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::string FormatFree(int16_t value) {
  int v = value;
  std::string out(1, v < 0 ? '-' : ' ');
  out += std::to_string(v < 0 ? -v : v);
  out += ' ';
  return out;
}

std::string FormatFree(float value) {
  if (value == 0) return " 0 ";
  if (std::isnan(value)) return " NAN ";
  std::string out(1, value < 0 ? '-' : ' ');
  if (std::isinf(value)) return out + "INF ";

  Digits d = SevenDigits(std::fabs(static_cast<double>(value)));
  StripTrailingZeros(d.digits);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.point - n;  // magnitude = digits x 10^e
  if (e >= -7 && d.point <= 7) {
    if (d.point <= 0) {
      out += '.';
      out.append(static_cast<size_t>(-d.point), '0');
      out += d.digits;
    } else if (e >= 0) {
      out += d.digits;
      out.append(static_cast<size_t>(e), '0');
    } else {
      out.append(d.digits, 0, static_cast<size_t>(d.point));
      out += '.';
      out.append(d.digits, static_cast<size_t>(d.point));
    }
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'E';
    AppendExponent(out, d.point - 1, 2);
  }
  out += ' ';
  return out;
}

std::string FormatUsing(std::string_view picture, std::span<const double> values) {
  std::string out;
  out.reserve(picture.size() + 4 * values.size());
  AppendUsing(out, picture, values);
  return out;
}

void AppendUsing(std::string& out, std::string_view picture, std::span<const double> values) {
  size_t pos = 0;
  std::optional<Field> field = CopyToNextField(picture, pos, out);
  if (!field) throw std::invalid_argument("picture without a number field");
  for (const double value : values) {
    if (!field) {  // more values than fields: the picture again
      pos = 0;
      field = CopyToNextField(picture, pos, out);
    }
    AppendField(*field, value, out);
    field = CopyToNextField(picture, pos, out);
  }
}

std::optional<std::string> ScanLineAnswer(std::string_view answer) {
  size_t i = 0;
  while (i < answer.size() && IsBlank(answer[i])) ++i;
  if (i < answer.size() && answer[i] == '"') {
    size_t close = answer.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(answer.substr(i + 1));
    if (!OnlyBlanksFrom(answer, close + 1)) return std::nullopt;
    return std::string(answer.substr(i + 1, close - i - 1));
  }
  std::string_view rest = answer.substr(i);
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  size_t end = rest.find_last_not_of(' ');
  return std::string(rest.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

NumberAnswer ScanNumberAnswer(std::string_view answer) {
  using Verdict = NumberAnswer::Verdict;
  size_t i = 0;
  while (i < answer.size() && IsBlank(answer[i])) ++i;
  if (i == answer.size()) return {Verdict::Ok, 0};

  double value = 0;
  if (answer[i] == '&') {
    ++i;
    int base = 8;
    if (i < answer.size() && (answer[i] == 'H' || answer[i] == 'h')) base = 16, ++i;
    else if (i < answer.size() && (answer[i] == 'O' || answer[i] == 'o')) ++i;
    size_t first = i;
    for (int v; i < answer.size() && (v = DigitValue(answer[i], base)) >= 0; ++i) {
      value = value * base + v;  // exact until far beyond the int16 range
    }
    if (i == first) return {Verdict::Redo, 0};
  } else {
    const DecimalPrefix d = ScanDecimalPrefix(answer, i);
    if (d.digits == 0) return {Verdict::Redo, 0};
    i = d.end;
    auto [ptr, ec] = FromChars(d.number.data(), d.number.data() + d.number.size(), value);
    if (ec == std::errc::result_out_of_range) {
      if (!d.negative_exponent) {
        return OnlyBlanksFrom(answer, i) ? NumberAnswer{Verdict::Overflow, 0} : NumberAnswer{Verdict::Redo, 0};
      }
      value = 0;
    }
  }
  if (!OnlyBlanksFrom(answer, i)) return {Verdict::Redo, 0};
  double rounded = RoundHalfEven(value);
  if (rounded < -32768 || rounded > 32767) return {Verdict::Overflow, 0};
  return {Verdict::Ok, static_cast<int16_t>(rounded)};
}

DecimalPrefix ScanDecimalPrefix(std::string_view text, size_t pos) {
  auto is_digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  DecimalPrefix d;
  size_t j = pos;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
    d.negative = text[j] == '-';
    if (d.negative) d.number += '-';  // from_chars takes no "+"
    ++j;
  }
  for (; is_digit(j); ++j, ++d.digits) d.number += text[j];
  if (j < text.size() && text[j] == '.') {
    d.number += text[j++];
    for (; is_digit(j); ++j, ++d.digits) d.number += text[j];
  }
  if (d.digits == 0) {
    d.end = pos;
    return d;
  }
  if (j < text.size() && (text[j] == 'E' || text[j] == 'e' || text[j] == 'D' || text[j] == 'd')) {
    size_t k = j + 1;
    std::string exponent = "e";
    bool negative_exponent = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
      negative_exponent = text[k] == '-';
      exponent += text[k++];
    }
    const size_t first_digit = k;
    for (; is_digit(k); ++k) exponent += text[k];
    if (k > first_digit) {
      d.number += exponent;
      d.negative_exponent = negative_exponent;
      j = k;
    }
  }
  d.end = j;
  return d;
}

double RoundHalfEven(double x) {
  double r = std::round(x);  // halves away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  return r + 0.0;  // no negative zero
}

}  // namespace velmorance
