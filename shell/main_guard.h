// The outermost frame of a program's main: a failure that escapes everything else, an
// allocation failure above all, ends the program with one line on standard error and exit
// status 1, never an abort. The body keeps its backend (terminal or window) in its own
// scope, so the stack unwinding gives the terminal back before the line is written, where
// the user then sees it.
#pragma once

#include <cstdio>
#include <exception>
#include <new>

namespace velmorance {

// "PROGRAM: WHAT" on standard error, without allocating (stderr is unbuffered).
inline void SayFailure(const char* program, const char* what) noexcept {
  std::fputs(program, stderr);
  std::fputs(": ", stderr);
  std::fputs(what, stderr);
  std::fputs("\n", stderr);
}

template <typename Body>
int RunGuarded(const char* program, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SayFailure(program, "out of memory");
  } catch (const std::exception& e) {
    SayFailure(program, e.what());
  } catch (...) {
    SayFailure(program, "an unexpected failure");
  }
  return 1;
}

}  // namespace velmorance
