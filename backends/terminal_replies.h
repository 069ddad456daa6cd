// The terminal's answers to the program's queries, taken out of what it reads as keys. The
// answers arrive on the same input as the keys, and over a slow link they may arrive long
// after the program stopped waiting for them; whenever they come, none of their bytes may
// reach the program as a key.
//
// The filter takes the input as curses gives it, one code at a time (a byte, or a decoded key
// above 255). An escape sequence is held until it is known: a whole answer is taken out, any
// other sequence goes on byte by byte, as keys, as it always did. The answers known are those
// of the program's queries: the device attributes (CSI ? ... c, and CSI > ... c), the window
// reports (CSI ... t, the pixel size among them), other private reports (CSI ? ... $ y),
// XTVERSION (DCS > | ... ST) and an image protocol's replies (APC G ... ST).
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace velmorance {

class ReplyFilter {
 public:
  // One code of the input, as curses' getch returned it.
  void Take(int code);
  // Whether a sequence is held that only an answer begins with: the caller waits a while for
  // its rest (kAnswerRestMs) before it calls Release.
  bool AwaitsAnswer() const;
  // Whether any sequence is held.
  bool Holding() const { return !held_.empty(); }
  // Nothing more came: a held sequence that may be a key goes on as keys; the piece of an
  // answer is dropped. A lone Esc is such a key: curses has waited the escape delay already.
  void Release();
  // The oldest code that goes on as a key, or -1 when none is ready.
  int NextKey();
  // The answers taken out since the last call, each whole, in the order they came.
  std::vector<std::string> TakeAnswers();

  // How long the rest of an answer is awaited once its start has come.
  static constexpr int kAnswerRestMs = 1000;

 private:
  void PassOn(const std::string& codes);

  std::string held_;  // the sequence being read, from its ESC
  std::deque<int> keys_;
  std::vector<std::string> answers_;
};

}  // namespace velmorance
