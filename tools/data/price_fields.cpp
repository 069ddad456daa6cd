// The price and volume fields.
#include "tools/data/price_fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "tools/data/csv_form.h"
#include "tools/data/csv_reader.h"
#include "tools/data/quoted.h"

namespace velmorance::datatool {

// Turns the text fields of a row into an opening price, a closing price and a share count, or into
// a reason for refusing them. ParseBarValues takes them in that order and stops at the first that
// fails, so why tells of one field only. IsEmptyBar asks instead whether the row holds anything at
// all, and drops the reason it gets from ParseShares.
std::optional<float> ParsePrice(const char* name, const std::string& field, std::string* why) {
  if (field.empty()) {
    *why = std::string(name) + " is empty";
    return std::nullopt;
  }
  const ParsedValue parsed = ParseValue(field);
  const char* problem = parsed.problem;
  // The value is read only while problem is null, that is, after ParseValue has reported none.
  if (!problem && !std::isfinite(*parsed.value)) problem = "is not finite";
  if (!problem && !(*parsed.value > 0)) problem = "is not above 0";
  if (problem) {
    *why = std::string(name) + " " + Quoted(field) + " " + problem;
    return std::nullopt;
  }
  return parsed.value;
}

std::optional<double> ParseShares(const std::string& field, std::string* why) {
  if (field.empty()) return 0.0;
  double shares = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), shares);
  const char* problem = nullptr;
  // Infinity parses without an error and is caught here by the bound, while exactly 1e15 passes.
  // NaN compares false with the bound and is left to isnan below; "12x" stops at the x, short of
  // the end, and is refused there too.
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && shares > kMostShares)) {
    problem = "is more shares than a bar can hold (10^15)";
  } else if (ec != std::errc() || end != field.data() + field.size() || std::isnan(shares)) {
    problem = "is not a number";
  } else if (shares < 0) {
    problem = "is negative";
  }
  if (problem) {
    *why = "volume " + Quoted(field) + " " + problem;
    return std::nullopt;
  }
  return shares;
}

bool IsEmptyValue(const std::string& field) {
  if (!field.empty() && field[0] >= '0' && field[0] <= '9') return false;  // a number: most fields, at once
  const std::string name = ColumnName(field);
  return name.empty() || name == "nan" || name == "null";
}


std::optional<BarValues> ParseBarValues(const CsvRecord& row, const BarsColumns& columns, std::string* why) {
  const auto& f = row.fields;
  const std::optional<float> open = ParsePrice("open", f[columns.open], why);
  if (!open) return std::nullopt;
  const std::optional<float> close = ParsePrice("close", f[columns.close], why);
  if (!close) return std::nullopt;
  const std::optional<double> shares = columns.volume ? ParseShares(f[*columns.volume], why) : 0.0;
  if (!shares) return std::nullopt;
  return BarValues{*open, *close, *shares};
}

bool IsEmptyBar(const std::string& open, const std::string& close, const std::string* volume) {
  if (!IsEmptyValue(open) || !IsEmptyValue(close)) return false;
  std::string why;
  // An unreadable volume gives nullopt, which does not equal 0.0, so the row counts as a bar and
  // not as empty.
  return !volume || IsEmptyValue(*volume) || ParseShares(*volume, &why) == 0.0;
}

}  // namespace velmorance::datatool
