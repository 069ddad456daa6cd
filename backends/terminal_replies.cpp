#include "backends/terminal_replies.h"

#include <string_view>
#include <utility>

namespace velmorance {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
constexpr size_t kLongestAnswer = 512;  // a name and a version, a list of attributes; more is noise

// What the sequence held so far is.
enum class Held {
  Key,           // no answer: its bytes go on as keys
  MaybeAnswer,   // the start of a key or of an answer
  AnswerStart,   // the start of an answer only
  Answer,        // a whole answer
};

bool IsParameterOrIntermediate(char c) { return c >= 0x20 && c <= 0x3F; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// CSI: ESC [ parameters intermediates final. A private report (its parameters begin with ? or
// >) or a window report (final t) is an answer; no key has either form.
Held ClassifyControlSequence(std::string_view s) {
  if (s.size() == 2) return Held::MaybeAnswer;
  const bool private_report = s[2] == '?' || s[2] == '>';
  for (size_t i = 2; i < s.size(); ++i) {
    if (IsParameterOrIntermediate(s[i])) continue;
    if (!IsFinal(s[i]) || i + 1 != s.size()) return Held::Key;
    return private_report || s[i] == 't' ? Held::Answer : Held::Key;
  }
  if (s.size() > kLongestAnswer) return private_report ? Held::Answer : Held::Key;
  return private_report ? Held::AnswerStart : Held::MaybeAnswer;
}

// A string ended by ST (ESC \) or BEL: DCS > (XTVERSION) or APC G (an image protocol's reply).
Held ClassifyString(std::string_view s, char lead) {
  if (s.size() == 2) return Held::MaybeAnswer;
  if (s[2] != lead) return Held::Key;
  const char last = s.back();
  if (last == kBel || (last == '\\' && s[s.size() - 2] == kEsc)) return Held::Answer;
  // Too long to be an answer, or a new sequence inside it: what came is dropped as a broken one.
  if (s.size() > kLongestAnswer || (s.size() >= 5 && s[s.size() - 2] == kEsc)) return Held::Answer;
  return Held::AnswerStart;
}

Held Classify(std::string_view s) {
  if (s.size() == 1) return Held::MaybeAnswer;
  switch (s[1]) {
    case '[': return ClassifyControlSequence(s);
    case 'P': return ClassifyString(s, '>');
    case '_': return ClassifyString(s, 'G');
    default: return Held::Key;  // Esc and a character: as two keys
  }
}

}  // namespace

void ReplyFilter::Take(int code) {
  if (code < 0) return;
  if (code > 0xFF) {  // a key curses decoded: whatever was held was no answer
    PassOn(std::exchange(held_, {}));
    keys_.push_back(code);
    return;
  }
  const char c = static_cast<char>(code);
  if (held_.empty()) {
    if (c == kEsc) held_ = c;
    else keys_.push_back(code);
    return;
  }
  held_ += c;
  switch (Classify(held_)) {
    case Held::MaybeAnswer:
    case Held::AnswerStart: return;
    case Held::Answer: answers_.push_back(std::exchange(held_, {})); return;
    case Held::Key: {
      // All but the last byte go on; the last may begin a sequence of its own (an Esc).
      std::string before = std::exchange(held_, {});
      before.pop_back();
      PassOn(before);
      Take(static_cast<unsigned char>(c));
      return;
    }
  }
}

bool ReplyFilter::AwaitsAnswer() const { return !held_.empty() && Classify(held_) == Held::AnswerStart; }

void ReplyFilter::Release() {
  if (held_.empty()) return;
  if (Classify(held_) == Held::AnswerStart) held_.clear();
  else PassOn(std::exchange(held_, {}));
}

int ReplyFilter::NextKey() {
  if (keys_.empty()) return -1;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

std::vector<std::string> ReplyFilter::TakeAnswers() { return std::exchange(answers_, {}); }

void ReplyFilter::PassOn(const std::string& codes) {
  for (char c : codes) keys_.push_back(static_cast<unsigned char>(c));
}

}  // namespace velmorance
