// The key mapping the window and the page share: named keys with their modifiers, and typed
// text. (The window's SDL key codes onto these names: window_backend_test.cpp.)
#include "backends/key_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace velmorance {
namespace {

using Kind = KeyAction::Kind;

KeyAction Key(KeyText text) { return {Kind::Key, std::move(text)}; }
KeyAction Ext(int scan_code) { return Key(ExtendedKey(static_cast<char>(scan_code))); }

TEST(MapNamedKey, KeysModifiersAndTheBackendsOwnActions) {
  struct Case {
    NamedKey key;
    bool alt, ctrl;
    KeyAction want;
  };
  const Case cases[] = {
      {NamedKey::Enter, false, false, Key("\r")},
      {NamedKey::Enter, true, false, {Kind::ToggleFullscreen, {}}},
      {NamedKey::Enter, false, true, Key("\r")},  // Ctrl does not change a key
      {NamedKey::Escape, false, false, Key("\x1B")},
      {NamedKey::Backspace, false, false, Key("\b")},
      {NamedKey::Up, false, false, Ext(72)},
      {NamedKey::Down, true, false, Ext(80)},  // nor does Alt, but on Enter
      {NamedKey::Left, false, false, Ext(75)},
      {NamedKey::Right, false, false, Ext(77)},
      {NamedKey::PageUp, false, false, Ext(73)},
      {NamedKey::PageDown, false, false, Ext(81)},
      {NamedKey::Home, false, false, Ext(71)},
      {NamedKey::End, false, false, Ext(79)},
      {NamedKey::Insert, false, false, Ext(82)},
      {NamedKey::Delete, false, false, Ext(83)},
      {NamedKey::F1, false, false, Ext(59)},
      {NamedKey::F2, false, false, Ext(60)},
      {NamedKey::F5, false, false, Ext(63)},
      {NamedKey::F10, false, false, Ext(68)},
      {NamedKey::PrintScreen, false, false, {Kind::SaveScreenshot, {}}},
      {NamedKey::LetterC, false, true, {Kind::Interrupt, {}}},
      {NamedKey::LetterC, false, false, {}},  // a plain c comes as typed text
      {NamedKey::Pause, false, true, {Kind::Interrupt, {}}},
      {NamedKey::Pause, false, false, {}},
      {NamedKey::Other, false, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapNamedKey(c.key, c.alt, c.ctrl), c.want)
        << "key " << static_cast<int>(c.key) << " alt " << c.alt << " ctrl " << c.ctrl;
  }
}

TEST(MapWheel, ANotchIsAWeekAndAFlingIsCut) {
  const KeyText left = ExtendedKey(scan::Left), right = ExtendedKey(scan::Right);
  struct Case {
    int notches;
    std::vector<KeyText> want;
  };
  const Case cases[] = {
      {0, {}},
      {1, {right}},
      {-1, {left}},
      {-3, {left, left, left}},
      {kMaxWheelNotches + 20, std::vector<KeyText>(kMaxWheelNotches, right)},
      {std::numeric_limits<int>::min(), std::vector<KeyText>(kMaxWheelNotches, left)},
  };
  for (const Case& c : cases) EXPECT_EQ(MapWheel(c.notches), c.want) << c.notches;
}

TEST(MapTextInput, PrintableAsciiAndCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<KeyText> want;
  };
  const Case cases[] = {
      {"x", {"x"}},
      {"X", {"X"}},
      {"%", {"%"}},
      {"\\", {"\\"}},
      {"ab", {"a", "b"}},
      {"\xC3\xA9", {"\x82"}},                // e acute
      {"\xC3\xBC" "a", {"\x81", "a"}},        // u umlaut, then a
      {"\xE2\x96\x91", {"\xB0"}},            // light shade, a three-byte sequence
      {"\xE2\x82\xAC", {}},                  // the euro sign has no byte
      {"\x7F", {}},
      {"\x01", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MapTextInput(c.utf8), c.want) << c.utf8;
}

}  // namespace
}  // namespace velmorance
