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

// ReadLine's scan of a typed answer: the result, or nullopt for "Redo from start".
std::optional<std::string> ScanLineAnswer(std::string_view answer);

// ReadNumber's scan of a typed answer.
struct NumberAnswer {
  enum class Verdict { Ok, Redo, Overflow } verdict = Verdict::Ok;
  int16_t value = 0;
};
NumberAnswer ScanNumberAnswer(std::string_view answer);

// A real converted to an integer: nearest, halves to even (the program's one rounding rule).
double RoundHalfEven(double x);

}  // namespace velmorance
