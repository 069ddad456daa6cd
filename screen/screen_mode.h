// The screen modes the program switches between, under the numbers it knows them by.
#pragma once

#include <cstdint>

namespace velmorance {

enum class ScreenMode : int16_t {
  Text = 0,             // the 80 x 25 text screen, no pixels
  Graphics640x200 = 2,  // 8 x 8 character cells; colour 0 black, every other colour white
  Graphics640x350 = 9,  // 8 x 14 character cells; the 16 attributes of the standard palette
};

}  // namespace velmorance
