// The number formats of the console as they were first written, on printf's exact decimal
// expansion: kept as the reference that the faster formatter in screen/format.cpp is held
// against, value by value. NaN stays out of that comparison: here it printed as an infinity.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmorance::testing::reference {

// A positive finite magnitude as significant digits and the position of the decimal point:
// magnitude = 0.d1 d2 d3 ... x 10^point, i.e. `point` digits stand before the point.
struct Digits {
  std::string digits;
  int point = 0;
};

// `precision` digits after the first, as printf writes them. glibc writes the exact binary
// value, so with enough digits the expansion is exact.
inline Digits Expand(double magnitude, int precision) {
  char buf[256];
  int len = std::snprintf(buf, sizeof buf, "%.*e", precision, magnitude);
  std::string_view text(buf, static_cast<size_t>(len));
  size_t e = text.find('e');
  Digits d;
  d.digits.reserve(static_cast<size_t>(precision) + 1);
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + len, exponent);
  d.point = exponent + 1;
  return d;
}

// Adds one to a decimal digit string; returns true when it grew by a digit ("999" -> "1000").
inline bool Increment(std::string& digits) {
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
inline Digits RoundSignificant(Digits d, size_t keep) {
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

inline void StripTrailingZeros(std::string& s) {
  size_t end = s.find_last_not_of('0');
  s.erase(end == std::string::npos ? 0 : end + 1);
}

inline std::string ExponentDigits(int exponent, size_t min_width) {
  std::string s = std::to_string(exponent < 0 ? -exponent : exponent);
  if (s.size() < min_width) s.insert(0, min_width - s.size(), '0');
  return std::string(1, exponent < 0 ? '-' : '+') + s;
}

// ---- Pictures ----

struct Field {
  int positions = 0;     // integer positions, "#" and "," alike
  bool separators = false;
  bool point = false;
  int decimals = 0;
};

struct Picture {
  std::vector<std::string> literals;  // literals[i] stands before fields[i]; one more at the end
  std::vector<Field> fields;
};

inline Picture ParsePicture(std::string_view pic) {
  Picture p;
  std::string literal;
  size_t i = 0;
  while (i < pic.size()) {
    char c = pic[i];
    if (c == '_') {
      literal += i + 1 < pic.size() ? pic[i + 1] : '_';
      i += 2;
    } else if (c == '#') {
      Field f;
      for (; i < pic.size() && (pic[i] == '#' || pic[i] == ','); ++i) {
        ++f.positions;
        if (pic[i] == ',') f.separators = true;
      }
      if (i < pic.size() && pic[i] == '.') {
        f.point = true;
        for (++i; i < pic.size() && pic[i] == '#'; ++i) ++f.decimals;
      }
      p.literals.push_back(std::move(literal));
      literal.clear();
      p.fields.push_back(f);
    } else {
      literal += c;
      ++i;
    }
  }
  p.literals.push_back(std::move(literal));
  if (p.fields.empty()) throw std::invalid_argument("picture without a number field");
  return p;
}

inline std::string Group(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A value more than four positions too wide: "%", a blank or "-", P-1 integer digits, the
// decimals, and the power of ten that makes the shown digits equal the value.
inline std::string ExponentField(const Field& f, bool negative, const Digits& sixteen) {
  size_t integer_digits = static_cast<size_t>(std::max(f.positions - 1, 0));
  size_t keep = std::max<size_t>(integer_digits + static_cast<size_t>(f.decimals), 1);
  Digits r = RoundSignificant(sixteen, keep);
  std::string out = negative ? "%-" : "% ";
  out += r.digits.substr(0, integer_digits);
  if (f.point) out += "." + r.digits.substr(integer_digits);
  // shown = digits / 10^decimals; value = 0.digits x 10^point
  int exponent = r.point - static_cast<int>(keep) + f.decimals;
  out += "E" + ExponentDigits(exponent, 2);
  return out;
}

inline std::string FormatField(const Field& f, double value) {
  if (!std::isfinite(value)) return std::string("%") + (std::signbit(value) ? "-" : "") + "INF";
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  // The magnitude times 10^decimals, rounded half up from its 16-digit expansion.
  Digits sixteen;
  std::string scaled = "0";
  if (magnitude != 0) {
    sixteen = Expand(magnitude, 15);
    int keep = sixteen.point + f.decimals;
    if (keep >= static_cast<int>(sixteen.digits.size())) {
      scaled = sixteen.digits + std::string(static_cast<size_t>(keep) - sixteen.digits.size(), '0');
    } else if (keep > 0) {
      scaled = sixteen.digits.substr(0, static_cast<size_t>(keep));
      if (sixteen.digits[static_cast<size_t>(keep)] >= '5') Increment(scaled);
    } else if (keep == 0 && sixteen.digits[0] >= '5') {
      scaled = "1";
    }
  }
  const size_t d = static_cast<size_t>(f.decimals);
  if (scaled.size() <= d) scaled.insert(0, d + 1 - scaled.size(), '0');
  std::string integer = scaled.substr(0, scaled.size() - d);
  std::string fraction = scaled.substr(scaled.size() - d);
  if (integer == "0") integer.clear();  // a magnitude below 1 has no integer digits

  std::string grouped = f.separators ? Group(integer) : integer;
  const int needed = static_cast<int>(grouped.size()) + (negative ? 1 : 0);
  const std::string sign = negative ? "-" : "";
  std::string out;
  if (needed <= f.positions) {
    int fill = f.positions - needed;
    if (integer.empty() && fill >= 1) {
      out = std::string(static_cast<size_t>(fill - 1), ' ') + sign + "0";
    } else {
      out = std::string(static_cast<size_t>(fill), ' ') + sign + grouped;
    }
  } else if (needed - f.positions <= 4) {
    out = "%" + sign + grouped;
  } else {
    return ExponentField(f, negative, sixteen);
  }
  if (f.point) out += "." + fraction;
  return out;
}

inline std::string FormatFree(float value) {
  if (value == 0) return " 0 ";
  std::string out(1, value < 0 ? '-' : ' ');
  if (!std::isfinite(value)) return out + (std::isnan(value) ? "NAN " : "INF ");

  // The exact expansion (a float has at most about 112 significant digits), cut after the
  // seventh significant digit and rounded up in magnitude when the first digit cut is 5 or more.
  Digits d = RoundSignificant(Expand(std::fabs(static_cast<double>(value)), 150), 7);
  StripTrailingZeros(d.digits);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.point - n;  // magnitude = digits x 10^e
  if (e >= -7 && d.point <= 7) {
    if (d.point <= 0) {
      out += "." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
    } else if (e >= 0) {
      out += d.digits + std::string(static_cast<size_t>(e), '0');
    } else {
      out += d.digits.substr(0, static_cast<size_t>(d.point)) + "." +
             d.digits.substr(static_cast<size_t>(d.point));
    }
  } else {
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    out += "E" + ExponentDigits(d.point - 1, 2);
  }
  out += ' ';
  return out;
}

inline std::string FormatUsing(std::string_view picture, std::span<const double> values) {
  const Picture p = ParsePicture(picture);
  const size_t n = p.fields.size();
  std::string out = p.literals[0];
  for (size_t k = 0; k < values.size(); ++k) {
    size_t f = k % n;
    if (k > 0 && f == 0) out += p.literals[0];  // more values than fields: the picture again
    out += FormatField(p.fields[f], values[k]);
    out += p.literals[f + 1];
  }
  return out;
}

}  // namespace velmorance::testing::reference
