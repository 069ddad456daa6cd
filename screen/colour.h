// A colour as text and drawing take it: a colour attribute, the number the program names it by
// (3 cyan, 7 light grey, 12 light red). Each mode shows an attribute its own way (the graphics
// screen and the renderer apply the rules).
#pragma once

namespace velmorance {

struct Colour {
  int attribute = 0;
  // For the drawing calls only: the current foreground colour, the colour of text.
  static const Colour kForeground;
  friend constexpr bool operator==(Colour, Colour) = default;
};
inline constexpr Colour Colour::kForeground{-1};

inline constexpr Colour kBlack{0};
inline constexpr Colour kCyan{3};
inline constexpr Colour kLightGrey{7};
inline constexpr Colour kLightRed{12};

}  // namespace velmorance
