// The headless backend: shows every mode it is told to, takes its keys from a script, and can
// keep each screen (as a copy in memory for the tests, as text and PNG files for the replay
// tool). The one scripted backend of the tests and the replay tool.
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
// A key script read as far as it can be: its keys before the first unknown or unclosed name,
// and what is wrong there (empty where the whole script reads).
struct KeyScriptReading {
  std::vector<KeyText> keys;
  std::string fault;
};
KeyScriptReading ReadKeyScript(std::string_view script);
// A key script typed as UTF-8 (the replay tool's command line and key file, the page's
// address), read as ReadKeyScript reads its code page 437 form: a character past ASCII is the
// key a keyboard types for it, its code page 437 byte, and one the code page lacks types
// nothing. A byte that is not UTF-8 is a fault there.
KeyScriptReading ReadUtf8KeyScript(std::string_view utf8);
// The key script that ParseKeyScript reads back as these keys: named keys in braces, a brace
// doubled, other characters as themselves.
std::string FormatKeyScript(const std::vector<KeyText>& keys);

// The 25 text rows as the screen shows them, blanks kept, one row a line (UTF-8).
std::string ScreenText(const ScreenModel& model);

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<KeyText> keys = {},
                           std::set<ScreenMode> modes = {ScreenMode::Text, ScreenMode::Graphics640x200,
                                                         ScreenMode::Graphics640x350},
                           std::optional<std::string> out_dir = std::nullopt);

  bool CanShowMode(ScreenMode mode) const override { return modes_.count(mode) != 0; }
  std::string RefusalNote(ScreenMode) const override { return {}; }  // the script's modes are the adapter's
  // Nothing is shown; the version presented is kept, so a test can tell what a user would see.
  void Present(const ScreenModel& model) override { presented_ = model.version; }
  // The next scripted key. With the script used up a wait ends the input; so does a poll,
  // since nothing more will come, unless EndOnEmptyPoll(false) makes it return no key.
  KeyResult NextKey(const ScreenModel& model, bool wait) override;
  void Finish(const ScreenModel& model) override;

  // Queue more keys: each character of a text, or one key text.
  void Type(std::string_view text);
  void Press(const KeyText& key);
  void SetModes(std::set<ScreenMode> modes);
  void EndOnEmptyPoll(bool on) { end_on_empty_poll_ = on; }
  // Keeps a copy of the screen each time a key is asked for (before it is taken).
  void KeepSnapshots(bool on) { keep_snapshots_ = on; }
  const std::vector<ScreenModel>& snapshots() const { return snapshots_; }
  size_t pending() const { return keys_.size(); }
  // The first capture that could not be written; no capture is tried after it.
  const std::optional<std::string>& capture_error() const { return capture_error_; }
  int keys_taken() const { return taken_; }
  // The model version last presented; nothing before the first present.
  std::optional<uint64_t> presented() const { return presented_; }

 private:
  void Capture(const ScreenModel& model, const std::string& stem);

  std::deque<KeyText> keys_;
  std::set<ScreenMode> modes_;
  std::optional<std::string> out_dir_;
  bool end_on_empty_poll_ = true;
  bool keep_snapshots_ = false;
  std::vector<ScreenModel> snapshots_;
  std::optional<std::string> capture_error_;
  int taken_ = 0;
  bool finished_ = false;
  std::optional<uint64_t> presented_;
};

}  // namespace velmorance
