// Text in double quotes, with escapes.
#include "tools/data/quoted.h"

#include <cstdio>

namespace velmorance::datatool {

// Builds the quoted text byte by byte, escaping what the chosen style does not let through. Bytes
// are taken as unsigned, so that those from 0x80 compare as large values and not as negative ones.
std::string Quoted(std::string_view text, QuoteStyle style) {
  std::string out = "\"";
  for (unsigned char c : text) {
    const bool plain = c >= 0x20 && c != 0x7F && (c < 0x80 || style == QuoteStyle::Json);
    // Tested before plain, since both characters are printable and would otherwise go out bare.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (plain) {
      out += static_cast<char>(c);
    } else if (c == '\0' && style == QuoteStyle::Message) {
      out += "\\0";
    } else {
      char code[8];
      std::snprintf(code, sizeof code, style == QuoteStyle::Message ? "\\x%02X" : "\\u%04x", c);
      out += code;
    }
  }
  return out + "\"";
}

}  // namespace velmorance::datatool
