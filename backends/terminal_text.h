// The characters typed on a terminal of a UTF-8 locale. Curses gives the input a byte at a
// time (the reply filter reads the terminal's answers in bytes), so the bytes of a character
// past ASCII are held until it is whole; it then types the key the window and the page give
// for it (MapTextInput: its code page 437 byte), or none where the code page lacks it.
#pragma once

#include <string>

#include "screen/key_names.h"

namespace velmorance {

class TypedCharacters {
 public:
  // One byte past ASCII of the input: the key of the character it completes, or empty (the
  // character is not whole yet, its bytes are not UTF-8, or code page 437 lacks it).
  KeyText Take(unsigned char byte);
  // Whether a character is begun: the caller waits a while for its rest (kRestMs).
  bool Holding() const { return !held_.empty(); }
  // Something else came, or nothing more within the wait: a character begun is dropped.
  void Drop() { held_.clear(); }

  // How long the rest of a character is awaited once its first byte has come: its bytes are
  // sent together, but a slow link may pass them on in two pieces.
  static constexpr int kRestMs = 500;

 private:
  std::string held_;
};

}  // namespace velmorance
