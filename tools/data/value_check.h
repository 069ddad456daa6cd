// What makes a stored value wrong: the one check that info reports as a finding and import
// refuses (unless told to keep it).
#pragma once

#include <cmath>

namespace velmorance::datatool {

// Why the program cannot draw a value ("is not finite", "is negative"); nullptr for a sound
// one. A closed hour's 0, and -0, are sound.
inline const char* ValueFinding(float value) {
  if (!std::isfinite(value)) return "is not finite";
  if (value < 0) return "is negative";
  return nullptr;
}

}  // namespace velmorance::datatool
