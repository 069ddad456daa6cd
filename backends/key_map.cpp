#include "backends/key_map.h"

#include <algorithm>

#include "base/cp437.h"

namespace velmorance {

KeyAction MapNamedKey(NamedKey key, bool alt, bool ctrl) {
  using Kind = KeyAction::Kind;
  if (key == NamedKey::Enter && alt) return {Kind::ToggleFullscreen, {}};
  if (key == NamedKey::PrintScreen) return {Kind::SaveScreenshot, {}};
  if (key == NamedKey::LetterC || key == NamedKey::Pause) {
    if (ctrl) return {Kind::Interrupt, {}};
    return {};
  }
  KeyText text = KeyTextOf(key);
  if (text.empty()) return {};  // a character key: its character comes as text
  return {Kind::Key, std::move(text)};
}

std::vector<KeyText> MapWheel(int notches) {
  const int cut = std::clamp(notches, -kMaxWheelNotches, kMaxWheelNotches);
  const int count = cut < 0 ? -cut : cut;
  return std::vector<KeyText>(static_cast<size_t>(count), KeyTextOf(notches < 0 ? NamedKey::Left : NamedKey::Right));
}

std::vector<KeyText> MapTextInput(std::string_view utf8) {
  // A key for each character that code page 437 has; none for the others.
  std::vector<KeyText> keys;
  for (const char c : Utf8ToCp437(utf8, std::nullopt)) keys.emplace_back(1, c);
  return keys;
}

}  // namespace velmorance
