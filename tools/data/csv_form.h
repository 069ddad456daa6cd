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

// A date written YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY that is a real day; nullopt otherwise, and
// *why says what it is instead.
std::optional<Date> ParseDay(std::string_view text, std::string* why);

// A date written NN/NN/YYYY, which may be day first or month first: the one line that refuses
// a file of such dates ("\"01/02/2024\" is written NN/NN/YYYY, ..."); empty for another form.
std::string SlashedDateRefusal(std::string_view text);

// A reading's time, HH:MM or HH:MM:SS with 0 seconds, as minutes after midnight.
std::optional<int> ParseReadingTime(std::string_view text);

}  // namespace velmorance::datatool
