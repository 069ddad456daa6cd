// Values of the CSV form.
#include "tools/data/csv_form.h"

#include <cmath>
#include <cstdint>
#include <system_error>

#include "base/std_gaps.h"
#include "tools/data/quoted.h"

namespace velmorance::datatool {

std::string FormatValue(float value) {
  if (BitCast<uint32_t>(value) == 0) return "";
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[32];
  const auto [end, ec] = ToChars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

ParsedValue ParseValue(std::string_view field) {
  if (field.empty()) return {0.0f, nullptr};
  float value = 0;
  const auto [end, ec] = FromChars(field.data(), field.data() + field.size(), value);
  if (ec == std::errc::result_out_of_range) return {std::nullopt, "is out of the range of a 4-byte value"};
  if (ec != std::errc() || end != field.data() + field.size()) return {std::nullopt, "is not a number"};
  return {value, nullptr};
}

std::optional<Date> ParseDay(std::string_view text, std::string* why) {
  const std::optional<std::chrono::year_month_day> form = ParseIsoForm(text);
  if (!form) {
    *why = Quoted(text) + " is not a date (YYYY-MM-DD)";
    return std::nullopt;
  }
  if (!form->ok()) {
    *why = Quoted(text) + " is " + NoSuchDay(*form);
    return std::nullopt;
  }
  return Date{*form};
}

}  // namespace velmorance::datatool
