// The key loop's bindings.
#include "shell/key_table.h"

#include <array>

namespace velmorance {

namespace {

// A move is bound to its arrow or page key and to the digit that key bears on the number pad
// (given as the digit when Num Lock is on). The displays' footers tell these keys in their own
// words (display/plot_common.cpp, display/listing.cpp): a binding changed here changes there.
constexpr auto kBindings = std::to_array<KeyBinding>({
    {.chars = "XxQq", .command = Command::Exit},
    {.chars = "8", .key = NamedKey::Up, .command = Command::MoveWeeks, .steps = -4},
    {.chars = "2", .key = NamedKey::Down, .command = Command::MoveWeeks, .steps = +4},
    {.chars = "4", .key = NamedKey::Left, .command = Command::MoveWeeks, .steps = -1},
    {.chars = "6", .key = NamedKey::Right, .command = Command::MoveWeeks, .steps = +1},
    {.chars = "9", .key = NamedKey::PageUp, .command = Command::MoveWeeks, .steps = -52},
    {.chars = "3", .key = NamedKey::PageDown, .command = Command::MoveWeeks, .steps = +52},
    {.key = NamedKey::Home, .command = Command::FirstWeek},
    {.key = NamedKey::End, .command = Command::LastWeek},
    {.chars = "Gg", .command = Command::GoToDate},
    {.chars = ",<", .command = Command::ReadSlot, .steps = -1},
    {.chars = ".>", .command = Command::ReadSlot, .steps = +1},
    {.key = NamedKey::F1, .command = Command::ChooseDisplay},
    {.key = NamedKey::F2, .command = Command::UserFile},
});

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kBindings; }

const KeyBinding* BindingFor(const KeyText& key) {
  for (const KeyBinding& b : kBindings) {
    if (key.size() == 1 && b.chars.find(key[0]) != std::string_view::npos) return &b;
    if (b.key != NamedKey::Other && !key.empty() && key == KeyTextOf(b.key)) return &b;
  }
  return nullptr;
}

}  // namespace velmorance
