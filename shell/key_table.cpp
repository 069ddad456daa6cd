// The key loop's bindings.
#include "shell/key_table.h"

#include <array>

namespace velmorance {

namespace {

// A move is bound to its arrow or page key and to the digit that key bears on the number pad
// (given as the digit when Num Lock is on). The displays' footers tell these keys in their own
// words (display/plot_common.cpp, display/listing.cpp): a binding changed here changes there.
constexpr std::array<KeyBinding, 9> kBindings{{
    {"Xx", 0, Command::Exit},
    {"8", scan::Up, Command::MoveWeeks, -4},
    {"2", scan::Down, Command::MoveWeeks, +4},
    {"4", scan::Left, Command::MoveWeeks, -1},
    {"6", scan::Right, Command::MoveWeeks, +1},
    {"9", scan::PgUp, Command::MoveWeeks, -52},
    {"3", scan::PgDn, Command::MoveWeeks, +52},
    {"", scan::F1, Command::ChooseDisplay},
    {"", scan::F2, Command::UserFile},
}};

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kBindings; }

const KeyBinding* BindingFor(const KeyText& key) {
  for (const KeyBinding& b : kBindings) {
    if (key.size() == 1 && b.chars.find(key[0]) != std::string_view::npos) return &b;
    if (IsExtended(key) && b.scan != 0 && key[1] == b.scan) return &b;
  }
  return nullptr;
}

}  // namespace velmorance
