// Rows of the character grid as text, for the tests' screen checks.
#pragma once

#include <string>

#include "screen/model.h"

namespace velmorance::testing {

// Row r (1..25) of the grid as text, trailing blanks kept.
inline std::string Row(const ScreenModel& m, int r) {
  std::string s;
  for (const Cell& c : m.grid[static_cast<size_t>(r - 1)]) s += static_cast<char>(c.ch);
  return s;
}
// Row r without its trailing blanks.
inline std::string RowText(const ScreenModel& m, int r) {
  std::string s = Row(m, r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace velmorance::testing
