// The price and volume fields of a file of bars or of a daily file.
#pragma once

#include <optional>
#include <string>

#include "tools/data/bars_header.h"
#include "tools/data/csv_reader.h"

namespace velmorance::datatool {

// More shares than any bar or day has traded: a bound that keeps every hour's sum exact.
inline constexpr double kMostShares = 1e15;

// A price (open or close, named name in the reason): a number above 0, 0 being a closed
// hour's reading. nullopt, with why, otherwise.
std::optional<float> ParsePrice(const char* name, const std::string& field, std::string* why);

// A volume in shares; the empty field is 0. nullopt, with why, when it is no number of shares.
std::optional<double> ParseShares(const std::string& field, std::string* why);

// A field that holds no value as vendors write one: nothing, NaN or null.
bool IsEmptyValue(const std::string& field);

// A bar or a day with no open and no close so written, and no volume (volume nullptr: no such
// column) or 0, is none: vendors write them for minutes without trades and for holidays.
bool IsEmptyBar(const std::string& open, const std::string& close, const std::string* volume);

// The open, close and shares of a row in columns (shares 0 without a volume column); nullopt,
// with why, when one of them is not a value.
struct BarValues {
  float open = 0, close = 0;
  double shares = 0;
};
std::optional<BarValues> ParseBarValues(const CsvRecord& row, const BarsColumns& columns, std::string* why);

}  // namespace velmorance::datatool
