// The screen's value types as the tests print them in a failure, and short names of the modes
// for the tables of cases.
#pragma once

#include <ostream>

#include "screen/colour.h"
#include "screen/screen_mode.h"

namespace velmorance {

inline std::ostream& operator<<(std::ostream& os, ScreenMode mode) {
  return os << "mode " << static_cast<int>(mode);
}
inline std::ostream& operator<<(std::ostream& os, Colour colour) { return os << "colour " << colour.attribute; }

namespace testing {

inline constexpr ScreenMode kText = ScreenMode::Text;
inline constexpr ScreenMode kMode2 = ScreenMode::Graphics640x200;
inline constexpr ScreenMode kMode9 = ScreenMode::Graphics640x350;

}  // namespace testing
}  // namespace velmorance
