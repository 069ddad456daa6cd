// The key table: which key gives which command in the key loop, each binding written once.
#pragma once

#include <span>
#include <string_view>

#include "screen/key_names.h"

namespace velmorance {

enum class Command { Exit, MoveWeeks, FirstWeek, LastWeek, GoToDate, ReadSlot, ChooseDisplay, UserFile };

struct KeyBinding {
  std::string_view chars = {};       // the plain keys that give the command, one character each
  NamedKey key = NamedKey::Other;    // the named key that gives it, Other for none
  Command command = Command::Exit;
  int steps = 0;                     // MoveWeeks: -52, -4, -1, +1, +4 or +52 weeks; ReadSlot: -1 or +1 slot
};

std::span<const KeyBinding> KeyBindings();
// The binding of a key text; null for a key without meaning.
const KeyBinding* BindingFor(const KeyText& key);

}  // namespace velmorance
