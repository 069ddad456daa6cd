// What a key press means to a backend with a keyboard of its own (the window, the page): the
// key texts of the named keys (screen/key_names.h) and of typed characters, and the keys the
// backend acts on itself. Each backend only says which key its own events name.
#pragma once

#include <string_view>
#include <vector>

#include "screen/key_names.h"

namespace velmorance {

// What one key press means.
struct KeyAction {
  enum class Kind {
    None,              // nothing (a printable key: its character comes as text input)
    Key,               // the key text in `text`
    Keypad,            // a keypad key: `text` is its extended key, unless text input follows
    ToggleFullscreen,  // Alt+Enter
    SaveScreenshot,    // PrintScreen
    Interrupt,         // Ctrl+C, Ctrl+Break
  };
  Kind kind = Kind::None;
  KeyText text;

  bool operator==(const KeyAction&) const = default;
};

// The meaning of a named key pressed with these modifiers. Modifiers other than Ctrl+C,
// Ctrl+Break and Alt+Enter do not change a key.
KeyAction MapNamedKey(NamedKey key, bool alt, bool ctrl);

// The keys of a turn of the mouse wheel by `notches` (positive towards later weeks): a Right
// for each notch forward, a Left for each one back, at most kMaxWheelNotches a turn, so that a
// fling of a free-spinning wheel does not queue a year of moves.
inline constexpr int kMaxWheelNotches = 4;
std::vector<KeyText> MapWheel(int notches);

// The key texts of typed text (UTF-8): printable ASCII as itself, other characters as their
// code page 437 byte, characters outside it dropped.
std::vector<KeyText> MapTextInput(std::string_view utf8);

}  // namespace velmorance
