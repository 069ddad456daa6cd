// Key texts: empty (no key), one character, or NUL followed by the scan-code character.
#pragma once

#include <string>

namespace velmorance {

using KeyText = std::string;

namespace scan {
inline constexpr char F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                      F10 = 68;
inline constexpr char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                      PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

inline KeyText ExtendedKey(char scan_code) { return KeyText{'\0', scan_code}; }
inline bool IsExtended(const KeyText& k) { return k.size() == 2 && k[0] == '\0'; }

inline constexpr char kEnter = 13, kEscape = 27, kBackspace = 8;

}  // namespace velmorance
