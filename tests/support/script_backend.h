// A backend for tests: keys come from a queue, the modes it can show are set by the test,
// and a key asked for after the queue ran dry ends the run with ScriptEnded.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "screen/model.h"

namespace velmorance::testing {

class ScriptBackend : public Backend {
 public:
  explicit ScriptBackend(std::set<int> modes = {0, 2, 9}) : modes_(std::move(modes)) {}

  bool CanShowMode(int mode) const override { return modes_.count(mode) != 0; }
  KeyText NextKey(const ScreenModel& model, bool wait) override {
    if (keep_snapshots_ && (wait || !keys_.empty())) snapshots_.push_back(model);
    if (keys_.empty()) {
      if (!wait && !end_on_empty_poll_) return {};
      throw ScriptEnded{};
    }
    KeyText k = keys_.front();
    keys_.pop_front();
    ++keys_taken_;
    return k;
  }

  void Type(const std::string& text) {
    for (char c : text) keys_.push_back(KeyText(1, c));
  }
  void Press(const KeyText& key) { keys_.push_back(key); }
  void SetModes(std::set<int> modes) { modes_ = std::move(modes); }
  // A poll on an empty queue ends the run too (for driving the key loop).
  void EndOnEmptyPoll(bool on) { end_on_empty_poll_ = on; }
  size_t pending() const { return keys_.size(); }
  // Keeps a copy of the screen each time a key is asked for (before it is taken).
  void KeepSnapshots(bool on) { keep_snapshots_ = on; }
  const std::vector<ScreenModel>& snapshots() const { return snapshots_; }
  int keys_taken() const { return keys_taken_; }

 private:
  std::set<int> modes_;
  std::deque<KeyText> keys_;
  bool end_on_empty_poll_ = false;
  bool keep_snapshots_ = false;
  std::vector<ScreenModel> snapshots_;
  int keys_taken_ = 0;
};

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
