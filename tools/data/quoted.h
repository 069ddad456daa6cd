// Text in double quotes for the tool's messages and its JSON report, the quote, the backslash
// and what is not printable written as escapes.
#pragma once

#include <string>
#include <string_view>

namespace velmorance::datatool {

enum class QuoteStyle {
  Message,    // \0 for NUL, \xNN for every other byte outside printable ASCII
  Json,       // a JSON string of text: \u00NN for control characters, other bytes as they are
  JsonBytes,  // a JSON string of bytes, such as a stored WeekDate: \u00NN also for each byte
              // from 0x80, the character of that code, so that any bytes give valid JSON
};

std::string Quoted(std::string_view text, QuoteStyle style = QuoteStyle::Message);

}  // namespace velmorance::datatool
