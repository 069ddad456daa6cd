// What a key press means to a backend with a keyboard of its own (the window, the page): the
// key texts of the named keys and of typed characters, and the keys the backend acts on
// itself. Each backend only says which key its own events name.
#pragma once

#include <string_view>
#include <vector>

#include "screen/keys.h"

namespace velmorance {

// The keys that are known by name rather than by the character they type.
enum class NamedKey {
  Other,  // a character key (its character comes as text) or a key of no meaning here
  Enter, Escape, Backspace,
  Up, Down, Left, Right, PageUp, PageDown, Home, End, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  PrintScreen,
  Pause,   // Ctrl+Pause is Ctrl+Break
  LetterC, // only as Ctrl+C
};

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

// The key texts of typed text (UTF-8): printable ASCII as itself, other characters as their
// code page 437 byte, characters outside it dropped.
std::vector<KeyText> MapTextInput(std::string_view utf8);

}  // namespace velmorance
