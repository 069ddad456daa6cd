// A failure the program cannot go on from (a data file that vanished, a read that failed).
// Caught by the program's entry, which shows the message, waits for a key and ends with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace velmorance {

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace velmorance
