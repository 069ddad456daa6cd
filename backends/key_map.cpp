#include "backends/key_map.h"

#include <algorithm>

#include "screen/cp437.h"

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
  std::vector<KeyText> keys;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t j = i + 1;
    for (; j < utf8.size() && j <= i + static_cast<size_t>(extra); ++j) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    }
    i = j;
    if (cp >= 0x20 && cp < 0x7F) {
      keys.emplace_back(1, static_cast<char>(cp));
      continue;
    }
    // The byte whose code page 437 character this is; the control range stays out.
    for (int b = 0x80; b < 0x100; ++b) {
      if (kCp437[static_cast<size_t>(b)] == cp) {
        keys.emplace_back(1, static_cast<char>(b));
        break;
      }
    }
  }
  return keys;
}

}  // namespace velmorance
