// The CSV form of the readings: "date,time,djia,volume", one row per price slot of a day.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/year_dates.h"

namespace velmorance::datatool {

inline constexpr std::string_view kCsvHeader = "date,time,djia,volume";

// A value as the shortest decimal that reads back as the same 4-byte value; NaN as "nan",
// infinities as "inf" and "-inf". A value whose bytes are all zero (a closed hour) is the empty
// field; a negative zero stays "-0" so that it reads back as itself.
std::string FormatValue(float value);

// The inverse: the empty field is 0; nullopt when the text is no number a 4-byte value holds.
struct ParsedValue {
  std::optional<float> value;
  const char* problem = nullptr;  // why it is not a value
};
ParsedValue ParseValue(std::string_view field);

// A YYYY-MM-DD date that is a real day; nullopt otherwise, and *why says what it is instead.
std::optional<Date> ParseDay(std::string_view text, std::string* why);

}  // namespace velmorance::datatool
