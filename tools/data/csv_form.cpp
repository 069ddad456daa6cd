// Values of the CSV form.
#include "tools/data/csv_form.h"

#include <cmath>
#include <cstdint>
#include <system_error>

#include "base/std_gaps.h"
#include "tools/data/quoted.h"

namespace velmorance::datatool {

// Converts single CSV fields: floats to text and back, and dates and times of day from text.
// ParseDay tries the ISO form, then the others by digit pattern, and asks whether the day exists
// only once a form has matched, so a refusal can tell a wrong form from a day missing from the
// calendar. FormatValue tests the bits because -0 compares equal to 0 and would be lost as an
// empty field.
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
  // Tested before the general error, which would call a number that is merely too large no number
  // at all.
  if (ec == std::errc::result_out_of_range) return {std::nullopt, "is out of the range of a 4-byte value"};
  // The end must be reached too: 12.5x parses as far as the x and is refused.
  if (ec != std::errc() || end != field.data() + field.size()) return {std::nullopt, "is not a number"};
  return {value, nullptr};
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether text is made of digits and the given separators where pattern has them: "NN/NN/NNNN".
bool HasPattern(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == 'N' ? !IsDigit(text[i]) : text[i] != pattern[i]) return false;
  }
  return true;
}

// Relies on HasPattern having matched: no digit is checked here, and the four digits at most
// cannot overflow.
unsigned Number(std::string_view digits) {
  unsigned n = 0;
  for (char c : digits) n = n * 10 + static_cast<unsigned>(c - '0');
  return n;
}

// The year, month and day of the forms other than YYYY-MM-DD, whether or not that day is there.
std::optional<std::chrono::year_month_day> ParseOtherForm(std::string_view text) {
  using namespace std::chrono;
  if (HasPattern(text, "NNNNNNNN")) {
    return year{static_cast<int>(Number(text.substr(0, 4)))} / month{Number(text.substr(4, 2))} /
           day{Number(text.substr(6, 2))};
  }
  if (HasPattern(text, "NN.NN.NNNN")) {
    return year{static_cast<int>(Number(text.substr(6, 4)))} / month{Number(text.substr(3, 2))} /
           day{Number(text.substr(0, 2))};
  }
  return std::nullopt;
}

}  // namespace

std::string SlashedDateRefusal(std::string_view text) {
  if (!HasPattern(text, "NN/NN/NNNN")) return "";
  return Quoted(text) + " is written NN/NN/YYYY, which may put the day or the month first; dates are taken as " +
         "YYYY-MM-DD (or YYYYMMDD, or DD.MM.YYYY)";
}

std::optional<int> ParseReadingTime(std::string_view text) {
  // The last test keeps the minutes of a plain HH:MM: in 12:00 the colon is at 2 and 2 + 3 is not
  // below 5, so nothing is cut, while 09:30:00 has size 8 and loses its seconds.
  if (text.size() > 3 && text.substr(text.size() - 3) == ":00" && text.find(':') + 3 < text.size()) {
    text.remove_suffix(3);  // HH:MM:00
  }
  return ParseClock(text);
}

std::optional<Date> ParseDay(std::string_view text, std::string* why) {
  std::optional<std::chrono::year_month_day> form = ParseIsoForm(text);
  if (!form) form = ParseOtherForm(text);
  if (!form) {
    const std::string slashed = SlashedDateRefusal(text);
    *why = !slashed.empty() ? slashed : Quoted(text) + " is not a date (YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY)";
    return std::nullopt;
  }
  // 20240231 has a valid form but is no real day, and is refused here.
  if (!form->ok()) {
    *why = Quoted(text) + " is " + NoSuchDay(*form);
    return std::nullopt;
  }
  return Date{*form};
}

}  // namespace velmorance::datatool
