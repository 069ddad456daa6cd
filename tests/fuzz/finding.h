// How a fuzz target reports a broken promise: one line naming it, then abort(), which
// libFuzzer records as a crash and saves the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace velmorance::fuzz {

[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "\n==== velmorance fuzz finding: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

inline void Expect(bool promise, const char* what) {
  if (!promise) Finding(what);
}

}  // namespace velmorance::fuzz
