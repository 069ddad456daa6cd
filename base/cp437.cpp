/*
 * Converts text between UTF-8 and code page 437, with kCp437 giving the code points of the upper
 * 128 bytes. Towards CP437, each code point is decoded and checked, then searched for in that
 * table. No state outlives a call.
 */
#include "base/cp437.h"

namespace velmorance {

size_t Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

// Needs at < utf8.size(). On failure only the lead byte is consumed, so decoding resumes at the
// very next byte.
std::optional<char32_t> NextCodePoint(std::string_view utf8, size_t& at) {
  const auto lead = static_cast<uint8_t>(utf8[at++]);
  if (lead < 0x80) return lead;
  const size_t length = Utf8SequenceLength(lead);
  if (length == 0 || at + length - 1 > utf8.size()) return std::nullopt;
  // Strips the length marker: lead 0xC3 has length 2, mask 0x1F, leaving 3.
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 0; k + 1 < length; ++k) {
    const auto next = static_cast<uint8_t>(utf8[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms: E0 80 80 gives 0, below 0x800.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return std::nullopt;
  at += length - 1;
  return cp;
}

std::optional<uint8_t> Cp437ByteOf(char32_t cp) {
  for (size_t b = 0x80; b < kCp437.size(); ++b) {
    if (kCp437[b] == cp) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) utf8 += c;
    else utf8 += Utf8(kCp437[b]);
  }
  return utf8;
}

std::string Utf8ToCp437(std::string_view utf8, std::optional<char> stand_in) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> cp = NextCodePoint(utf8, at);
    if (cp && *cp >= 0x20 && *cp < 0x7F) {
      text += static_cast<char>(*cp);
    } else if (const std::optional<uint8_t> b = cp ? Cp437ByteOf(*cp) : std::nullopt) {
      text += static_cast<char>(*b);
    } else if (stand_in) {
      text += *stand_in;
    }
  }
  return text;
}

}  // namespace velmorance
