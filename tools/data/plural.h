// Counts in messages: "1 week", "2 weeks".
#pragma once

#include <string>

namespace velmorance::datatool {

inline std::string Plural(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace velmorance::datatool
