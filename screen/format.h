// The console's number formats and answer scanning, as pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmorance {

// Free format of PrintNumber: sign character ("-" or blank), the number, one trailing blank.
std::string FormatFree(int16_t value);
std::string FormatFree(float value);

// PrintUsing: the picture with its fields filled by the values in order. Each value is given
// as the double holding it exactly (an int16 or a single converted without loss). Throws
// std::invalid_argument for a picture without any field.
std::string FormatUsing(std::string_view picture, std::span<const double> values);
// The same, appended to `out` (a console reuses one buffer for all its lines).
void AppendUsing(std::string& out, std::string_view picture, std::span<const double> values);

// ReadLine's scan of a typed answer: the result, or nullopt for "Redo from start".
std::optional<std::string> ScanLineAnswer(std::string_view answer);

// ReadNumber's scan of a typed answer.
struct NumberAnswer {
  enum class Verdict { Ok, Redo, Overflow } verdict = Verdict::Ok;
  int16_t value = 0;
};
NumberAnswer ScanNumberAnswer(std::string_view answer);

// The longest prefix of `text`, from `pos`, that reads as a decimal number: optional sign,
// digits, optional point and fraction, optional exponent introduced by E or D (an exponent
// without digits is not part of it). Shared by ReadNumber and the UserFile reader.
struct DecimalPrefix {
  std::string number;  // the prefix as std::from_chars takes it: "-" kept, "+" dropped
  size_t end = 0;      // the position after the prefix
  int digits = 0;      // digits before the exponent; 0 means no number
  bool negative = false;
  bool negative_exponent = false;
};
DecimalPrefix ScanDecimalPrefix(std::string_view text, size_t pos);

// A real converted to an integer: nearest, halves to even (the program's one rounding rule).
double RoundHalfEven(double x);

}  // namespace velmorance
