/*
 * Keeps one constant table of the named keys and answers lookups in it by key, by script name, by
 * page name or by key text. The lookups share a linear search that returns a pointer into the
 * table, or null. Key texts are not stored but built from a row's plain character or scan code,
 * and the reverse lookup builds them the same way, so the two directions agree. Empty names and
 * zero codes mean "none" and must not match.
 */
#include "screen/key_names.h"

#include <algorithm>
#include <array>

namespace velmorance {

namespace {

// F5 is left to the browser (it reloads the page), as F11 and F12 are.
constexpr auto kKeyNames = std::to_array<KeyName>({
    {.key = NamedKey::Enter, .script = "Enter", .page = "Enter", .prose = "Enter", .plain = kEnter},
    {.key = NamedKey::Escape, .script = "Esc", .page = "Escape", .prose = "Escape", .plain = kEscape},
    {.key = NamedKey::Backspace, .script = "Bksp", .page = "Backspace", .prose = "Backspace", .plain = kBackspace},
    {.key = NamedKey::Up, .script = "Up", .page = "ArrowUp", .prose = "Up", .scan = scan::Up},
    {.key = NamedKey::Down, .script = "Down", .page = "ArrowDown", .prose = "Down", .scan = scan::Down},
    {.key = NamedKey::Left, .script = "Left", .page = "ArrowLeft", .prose = "Left", .scan = scan::Left},
    {.key = NamedKey::Right, .script = "Right", .page = "ArrowRight", .prose = "Right", .scan = scan::Right},
    {.key = NamedKey::PageUp, .script = "PgUp", .page = "PageUp", .prose = "Page Up", .scan = scan::PgUp},
    {.key = NamedKey::PageDown, .script = "PgDn", .page = "PageDown", .prose = "Page Down", .scan = scan::PgDn},
    {.key = NamedKey::Home, .script = "Home", .page = "Home", .prose = "Home", .scan = scan::Home},
    {.key = NamedKey::End, .script = "End", .page = "End", .prose = "End", .scan = scan::End},
    {.key = NamedKey::Insert, .script = "Ins", .page = "Insert", .prose = "Insert", .scan = scan::Ins},
    {.key = NamedKey::Delete, .script = "Del", .page = "Delete", .prose = "Delete", .scan = scan::Del},
    {.key = NamedKey::F1, .script = "F1", .page = "F1", .prose = "F1", .scan = scan::F1},
    {.key = NamedKey::F2, .script = "F2", .page = "F2", .prose = "F2", .scan = scan::F2},
    {.key = NamedKey::F3, .script = "F3", .page = "F3", .prose = "F3", .scan = scan::F3},
    {.key = NamedKey::F4, .script = "F4", .page = "F4", .prose = "F4", .scan = scan::F4},
    {.key = NamedKey::F5, .script = "F5", .page = "", .prose = "F5", .scan = scan::F5},
    {.key = NamedKey::F6, .script = "F6", .page = "F6", .prose = "F6", .scan = scan::F6},
    {.key = NamedKey::F7, .script = "F7", .page = "F7", .prose = "F7", .scan = scan::F7},
    {.key = NamedKey::F8, .script = "F8", .page = "F8", .prose = "F8", .scan = scan::F8},
    {.key = NamedKey::F9, .script = "F9", .page = "F9", .prose = "F9", .scan = scan::F9},
    {.key = NamedKey::F10, .script = "F10", .page = "F10", .prose = "F10", .scan = scan::F10},
    {.key = NamedKey::PrintScreen, .script = "", .page = "PrintScreen", .prose = "PrintScreen"},
    {.key = NamedKey::Pause, .script = "", .page = "Pause", .prose = "Pause"},
});

// The first matching row wins, so names and key texts must stay unique among the rows. The pointer
// stays valid for the whole run, as the table is static, and callers need not free it.
template <typename Match>
const KeyName* FindRow(Match match) {
  const auto* row = std::find_if(kKeyNames.begin(), kKeyNames.end(), match);
  return row == kKeyNames.end() ? nullptr : row;
}

}  // namespace

std::span<const KeyName> KeyNames() { return kKeyNames; }

const KeyName* FindKeyName(NamedKey key) {
  return FindRow([&](const KeyName& k) { return k.key == key; });
}

// The plain character takes precedence over the scan code. Enter gives the single character 13; Up
// gives two characters, NUL and 72. PrintScreen and Pause have neither and give an empty text.
KeyText KeyTextOf(const KeyName& name) {
  if (name.plain != 0) return KeyText(1, name.plain);
  if (name.scan != 0) return ExtendedKey(name.scan);
  return {};
}

// An empty result covers both a key without a row and a row without a key text; FindKeyName tells
// the two apart.
KeyText KeyTextOf(NamedKey key) {
  const KeyName* name = FindKeyName(key);
  return name ? KeyTextOf(*name) : KeyText{};
}

// The match is exact, case included: "PgUp" is found, "pgup" and "PageUp" are not. PrintScreen and
// Pause have an empty script name, so without the check an empty name would find PrintScreen.
const KeyName* KeyNamedInScript(std::string_view script_name) {
  if (script_name.empty()) return nullptr;
  return FindRow([&](const KeyName& k) { return k.script == script_name; });
}

// Here the row with the empty name is F5, which an empty page name would otherwise find.
const KeyName* KeyNamedByPage(std::string_view page_name) {
  if (page_name.empty()) return nullptr;
  return FindRow([&](const KeyName& k) { return k.page == page_name; });
}

const KeyName* KeyNameOfText(const KeyText& text) {
  if (text.empty()) return nullptr;
  // The comparison covers length and NUL: the two characters NUL and 72 are Up, while 72 alone is
  // the letter H and finds nothing. Rows with neither code are excluded because their text is
  // empty.
  return FindRow([&](const KeyName& k) { return KeyTextOf(k) == text && (k.plain != 0 || k.scan != 0); });
}

}  // namespace velmorance
