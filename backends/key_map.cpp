/*
 * Turns key presses into key texts or backend actions, along two paths that share no state. Named
 * keys go through one switch; typed text is decoded from UTF-8 into at most one key per character.
 * A plain character key yields nothing on the first path, so its character counts once, as text.
 */
#include "backends/key_map.h"

#include "screen/cp437.h"

namespace velmorance {

namespace {

KeyAction Key(KeyText text) { return {KeyAction::Kind::Key, std::move(text)}; }

}  // namespace

KeyAction MapNamedKey(NamedKey key, bool alt, bool ctrl) {
  using Kind = KeyAction::Kind;
  switch (key) {
    case NamedKey::Other: return {};
    case NamedKey::Enter:
      if (alt) return {Kind::ToggleFullscreen, {}};
      return Key(KeyText(1, kEnter));
    case NamedKey::Escape: return Key(KeyText(1, kEscape));
    case NamedKey::Backspace: return Key(KeyText(1, kBackspace));
    case NamedKey::PrintScreen: return {Kind::SaveScreenshot, {}};
    case NamedKey::LetterC:
    case NamedKey::Pause:
      // Without Ctrl the result is None, and a plain c arrives through MapTextInput instead.
      if (ctrl) return {Kind::Interrupt, {}};
      return {};
    case NamedKey::Up: return Key(ExtendedKey(scan::Up));
    case NamedKey::Down: return Key(ExtendedKey(scan::Down));
    case NamedKey::Left: return Key(ExtendedKey(scan::Left));
    case NamedKey::Right: return Key(ExtendedKey(scan::Right));
    case NamedKey::PageUp: return Key(ExtendedKey(scan::PgUp));
    case NamedKey::PageDown: return Key(ExtendedKey(scan::PgDn));
    case NamedKey::Home: return Key(ExtendedKey(scan::Home));
    case NamedKey::End: return Key(ExtendedKey(scan::End));
    case NamedKey::Insert: return Key(ExtendedKey(scan::Ins));
    case NamedKey::Delete: return Key(ExtendedKey(scan::Del));
    case NamedKey::F1: case NamedKey::F2: case NamedKey::F3: case NamedKey::F4: case NamedKey::F5:
    case NamedKey::F6: case NamedKey::F7: case NamedKey::F8: case NamedKey::F9: case NamedKey::F10:
      // Needs F1 to F10 consecutive in NamedKey and in the scan codes: F3 gives scan::F1 + 2.
      return Key(ExtendedKey(static_cast<char>(scan::F1 + (static_cast<int>(key) - static_cast<int>(NamedKey::F1)))));
  }
  return {};
}

std::vector<KeyText> MapTextInput(std::string_view utf8) {
  std::vector<KeyText> keys;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's payload bits: for C3 A9, extra is 1, 0xC3 & 0x1F is 3, and
    // the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t j = i + 1;
    // The size check stops a sequence cut off at the end of the text from reading past it.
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
