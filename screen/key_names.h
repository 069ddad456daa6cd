// The keys known by name rather than by the character they type, named once for every part of
// the program that names them: the key scripts (the replay tool's, the page's links), the
// terminal's, the window's and the page's keyboards, and the key texts the program reads.
#pragma once

#include <span>
#include <string_view>

#include "screen/keys.h"

namespace velmorance {

enum class NamedKey {
  Other,  // a character key (its character comes as text) or a key of no meaning here
  Enter, Escape, Backspace,
  Up, Down, Left, Right, PageUp, PageDown, Home, End, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  PrintScreen,  // a backend's own key: it saves a picture
  Pause,        // only as Ctrl+Pause, which is Ctrl+Break
  LetterC,      // only as Ctrl+C
};

struct KeyName {
  NamedKey key;
  std::string_view script;  // its name in a key script, in braces ({PgUp}); empty for none
  std::string_view page;    // the page's name of it (KeyboardEvent.key); empty where the browser keeps it
  std::string_view prose;   // its name where the README, the manual page and the helps name it
  char plain = 0;           // its key text: this character,
  char scan = 0;            // or else the extended key of this scan code; neither for a backend's own key
};

// Every named key, each once.
std::span<const KeyName> KeyNames();
// The row of a key; null for NamedKey::Other and LetterC, which have no name of their own.
const KeyName* FindKeyName(NamedKey key);
// The key texts of a row (empty for a backend's own key) and of a named key.
KeyText KeyTextOf(const KeyName& name);
KeyText KeyTextOf(NamedKey key);
// The rows named so in a key script or by the page; null for none.
const KeyName* KeyNamedInScript(std::string_view script_name);
const KeyName* KeyNamedByPage(std::string_view page_name);
// The row whose key text this is; null for a character or no key.
const KeyName* KeyNameOfText(const KeyText& text);

}  // namespace velmorance
