/*
 * Turns key scripts into key texts and back, and feeds such keys to a program that has no real
 * screen or keyboard. UTF-8 scripts are first rewritten as code page 437 bytes and then go through
 * the same reader as byte scripts, so both forms obey one grammar. The backend holds its keys in a
 * queue; a request for a key saves the screen first and then takes the front key. When the queue
 * runs dry the closing screen is saved once and the input ends.
 */
#include "screen/headless.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/cp437.h"
#include "screen/key_names.h"
#include "screen/render.h"

namespace velmorance {

namespace {

// ReadUtf8KeyScript compares a fault with this text to recognise an unclosed name, so whoever
// reports one must use this constant.
constexpr const char* kUnclosedName = "unclosed key name in the key script";

}  // namespace

std::vector<KeyText> ParseKeyScript(std::string_view script) {
  KeyScriptReading reading = ReadKeyScript(script);
  if (!reading.fault.empty()) throw std::invalid_argument(reading.fault);
  // The move is needed because a member of a local is not moved implicitly on return; without it
  // the vector would be copied.
  return std::move(reading.keys);
}

// A "}" outside a name is an ordinary key. For example "a{{{Up}" gives "a", "{" and the Up key:
// the doubled brace is consumed before the name is looked for.
KeyScriptReading ReadKeyScript(std::string_view script) {
  KeyScriptReading reading;
  std::vector<KeyText>& keys = reading.keys;
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c != '{') {
      keys.push_back(KeyText(1, c));
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      keys.push_back("{");
      ++i;
      continue;
    }
    const size_t close = script.find('}', i);
    if (close == std::string_view::npos) {
      reading.fault = kUnclosedName;
      break;
    }
    // For "{Up}" at i = 0, close is 3 and the name is the 2 bytes from 1. "{}" gives an empty
    // name, which is reported as unknown.
    const std::string_view name = script.substr(i + 1, close - i - 1);
    const KeyName* named = KeyNamedInScript(name);
    if (!named) {
      reading.fault = "unknown key name {" + Cp437ToUtf8(name) + "} in the key script";
      break;
    }
    keys.push_back(KeyTextOf(*named));
    i = close;
  }
  return reading;
}

KeyScriptReading ReadUtf8KeyScript(std::string_view utf8) {
  std::string script;
  script.reserve(utf8.size());
  size_t at = 0;
  size_t name_at = std::string_view::npos;  // where the key name being read opens, in `utf8`
  size_t name_in_script = 0;                 // and in `script`
  while (at < utf8.size()) {
    const size_t start = at;
    const std::optional<char32_t> cp = NextCodePoint(utf8, at);
    if (!cp) {
      // Back to the first byte of the bad sequence: after the loop, at < utf8.size() means the
      // reading stopped early, and at is the offset to report.
      at = start;
      break;
    }
    if (*cp < 0x80) {
      const char c = static_cast<char>(*cp);
      // Inside an open name a further "{" is part of the name, as in ReadKeyScript, which looks
      // only for the "}".
      if (name_at == std::string_view::npos && c == '{') {
        if (at < utf8.size() && utf8[at] == '{') {  // "{{", a brace typed
          script += "{{";
          ++at;
          continue;
        }
        name_at = start;
        name_in_script = script.size();
      } else if (c == '}') {
        name_at = std::string_view::npos;
      }
      script += c;  // control characters too, keys in their own right
    } else if (const std::optional<uint8_t> b = Cp437ByteOf(*cp)) {
      script += static_cast<char>(*b);
    } else if (name_at != std::string_view::npos) {
      // A character no key types makes the name it stands in unknown, not another name.
      KeyScriptReading reading = ReadKeyScript(std::string_view(script).substr(0, name_in_script));
      // The prefix ends before the open brace, so it holds the earlier keys, and an unknown name
      // among them is reported first.
      if (!reading.fault.empty()) return reading;
      const size_t close = utf8.find('}', at);
      if (close == std::string_view::npos) {
        reading.fault = kUnclosedName;
      } else {
        // Quoted from the UTF-8 text, since the character has no byte in script. In "a{€}" name_at
        // is 1 and close is 5, so 5 bytes are taken, braces included.
        reading.fault = "unknown key name " + std::string(utf8.substr(name_at, close + 1 - name_at)) + " in the key script";
      }
      return reading;
    }
    // Outside a name such a character types nothing, as on a keyboard that has it.
  }
  // The keys before the first byte that is not UTF-8; a name it cuts short is its fault too.
  KeyScriptReading reading = ReadKeyScript(script);
  // An unknown name completed before the bad byte keeps its own fault, being the earlier one. The
  // position counts from 1: a bad second byte is byte 2.
  if (at < utf8.size() && (reading.fault.empty() || reading.fault == kUnclosedName)) {
    reading.fault = "the key script is not UTF-8 at byte " + std::to_string(at + 1);
  }
  return reading;
}

// Names are tried before raw characters, so a carriage return comes out as {Enter}. The keys "a",
// "{" and Up give "a{{{Up}".
std::string FormatKeyScript(const std::vector<KeyText>& keys) {
  std::string script;
  for (const KeyText& key : keys) {
    const KeyName* named = KeyNameOfText(key);
    if (named && !named->script.empty()) {
      script += '{';
      script += named->script;
      script += '}';
    } else if (key == "{") {
      script += "{{";
    } else {
      script += key;
    }
  }
  return script;
}

// ScreenText depends on this: PutUtf8 gets only a pointer, and a 4-byte character could run past
// the buffer.
static_assert(std::all_of(kCp437.begin(), kCp437.end(), [](char32_t cp) { return cp < 0x10000; }),
              "each cell of the screen's text takes at most 3 bytes");

// The buffer is 25 * (80 * 3 + 1) = 6025 bytes; a screen of one-byte characters uses 2025 of them.
std::string ScreenText(const ScreenModel& model) {
  // Sized once for the longest text (code page 437 lies in the basic plane: at most 3 bytes a
  // cell) and cut to what was written: the page asks for it on every present.
  std::string out(model.grid.size() * (model.grid[0].size() * 3 + 1), '\0');
  char* at = out.data();
  for (const auto& row : model.grid) {
    for (const Cell& cell : row) at += PutUtf8(kCp437[cell.ch], at);
    *at++ = '\n';
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

HeadlessBackend::HeadlessBackend(std::vector<KeyText> keys, std::set<ScreenMode> modes,
                                 std::optional<std::string> out_dir)
    : keys_(keys.begin(), keys.end()), out_dir_(std::move(out_dir)) {
  SetModes(std::move(modes));
}

// Braces have no meaning here: "{Up}" queues four keys. An extended key must go through Press,
// since this would split its two characters into separate keys.
void HeadlessBackend::Type(std::string_view text) {
  for (char c : text) keys_.push_back(KeyText(1, c));
}

void HeadlessBackend::Press(const KeyText& key) { keys_.push_back(key); }

void HeadlessBackend::SetModes(std::set<ScreenMode> modes) {
  modes_ = std::move(modes);
  modes_.insert(ScreenMode::Text);  // text mode is always there
}

KeyResult HeadlessBackend::NextKey(const ScreenModel& model, bool wait) {
  // A poll that finds no key leaves no snapshot, so a polling loop does not fill the list with
  // copies.
  if (keep_snapshots_ && (wait || !keys_.empty())) snapshots_.push_back(model);
  if (keys_.empty()) {
    if (!wait && !end_on_empty_poll_) return {};
    Finish(model);
    return KeyResult{{}, InputEnd{InputEnd::Why::ScriptUsedUp}};
  }
  // Counted before the name is made, so the first capture is 0001. Keys are counted even when no
  // directory is set.
  ++taken_;
  char stem[16];
  std::snprintf(stem, sizeof stem, "%04d", taken_);
  Capture(model, stem);
  // Moved out before pop_front destroys the element.
  KeyText k = std::move(keys_.front());
  keys_.pop_front();
  return KeyResult{std::move(k), std::nullopt};
}

// Both NextKey and a caller may get here; the first call decides which screen is saved as "last".
void HeadlessBackend::Finish(const ScreenModel& model) {
  if (finished_) return;
  finished_ = true;
  Capture(model, "last");
}

void HeadlessBackend::Capture(const ScreenModel& model, const std::string& stem) {
  if (!out_dir_ || capture_error_) return;
  const std::string base = *out_dir_ + "/" + stem;
  std::ofstream text(base + ".txt", std::ios::binary);
  text << ScreenText(model);
  // Closing flushes the buffered text, so a failed write shows in the stream's state before it is
  // tested below.
  text.close();
  std::string error;
  if (!text) {
    capture_error_ = "cannot write " + base + ".txt";
  } else if (!WritePng(base + ".png", RenderScreen(model), &error)) {
    capture_error_ = "cannot write " + base + ".png: " + error;
  }
}

}  // namespace velmorance
