// The headless backend: shows every mode it is told to, takes its keys from a script,
// and can capture each screen as text and PNG. Used by the replay tool and the tests.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "screen/backend.h"

namespace velmorance {

// A key script: characters as themselves, names in braces ({F1} {Up} {PgDn} {Enter} ...),
// "{{" for a brace. Throws std::invalid_argument naming an unknown or unclosed name.
std::vector<KeyText> ParseKeyScript(std::string_view script);

// The 25 text rows as the screen shows them, blanks kept, one row a line (UTF-8).
std::string ScreenText(const ScreenModel& model);

class HeadlessBackend : public Backend {
 public:
  // With an output directory, the screen is captured as NNNN.txt/.png just before key N is
  // taken, and as last.txt/.png when the program ends or asks for a key past the script.
  HeadlessBackend(std::vector<KeyText> keys, std::set<int> modes, std::optional<std::string> out_dir);

  bool CanShowMode(int mode) const override { return modes_.count(mode) != 0; }
  KeyText NextKey(const ScreenModel& model, bool wait) override;
  void Finish(const ScreenModel& model) override;

  int keys_taken() const { return taken_; }

 private:
  void Capture(const ScreenModel& model, const std::string& stem);

  std::deque<KeyText> keys_;
  std::set<int> modes_;
  std::optional<std::string> out_dir_;
  int taken_ = 0;
  bool finished_ = false;
};

}  // namespace velmorance
