// Key scripts: the replay tool's and the page's link syntax, read and written.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/headless.h"
#include "screen/key_names.h"

namespace velmorance {
namespace {

TEST(KeyScript, ReadsCharactersNamesAndDoubledBraces) {
  const std::vector<KeyText> want = {KeyText(1, kEnter), "7", ExtendedKey(scan::PgDn), "{", "}", " ",
                                     ExtendedKey(scan::F2), KeyText(1, kBackspace)};
  EXPECT_EQ(ParseKeyScript("{Enter}7{PgDn}{{} {F2}{Bksp}"), want);
  EXPECT_THROW(ParseKeyScript("{Nope}"), std::invalid_argument);
  EXPECT_THROW(ParseKeyScript("ab{Enter"), std::invalid_argument);
}

// A script with a fault reads as far as the fault: the keys before it, and what is wrong.
TEST(KeyScript, AFaultyScriptReadsUpToItsFault) {
  struct Case {
    const char* script;
    std::vector<KeyText> keys;
    const char* fault;
  };
  const Case cases[] = {
      {"{Enter}7{Nope}x", {KeyText(1, kEnter), "7"}, "unknown key name {Nope} in the key script"},
      {"ab{Enter", {"a", "b"}, "unclosed key name in the key script"},
      {"{Bogus}", {}, "unknown key name {Bogus} in the key script"},
      {"{{x}", {"{", "x", "}"}, ""},
  };
  for (const Case& c : cases) {
    const KeyScriptReading reading = ReadKeyScript(c.script);
    EXPECT_EQ(reading.keys, c.keys) << c.script;
    EXPECT_EQ(reading.fault, c.fault) << c.script;
  }
}

// A script in UTF-8 (the replay's command line, the page's address) types what a keyboard types
// for each character: its code page 437 byte, nothing for one the code page lacks. A byte that is
// not UTF-8 is a fault, with the keys before it read.
TEST(KeyScript, AUtf8ScriptTypesTheCodePage437KeysOfItsCharacters) {
  struct Case {
    const char* utf8;
    std::vector<KeyText> keys;
    const char* fault;
  };
  const Case cases[] = {
      {"w\xC3\xA9{Enter}", {"w", "\x82", KeyText(1, kEnter)}, ""},                   // e acute
      {"\xC3\x9C\xC2\xA3\xE2\x96\x91", {"\x9A", "\x9C", "\xB0"}, ""},             // U umlaut, pound, light shade
      {"a\xE2\x82\xAC" "b", {"a", "b"}, ""},                                          // the euro sign types nothing
      {"a\tb", {"a", "\t", "b"}, ""},                                                 // a control character is a key
      {"ab\xE9" "c", {"a", "b"}, "the key script is not UTF-8 at byte 3"},            // Latin-1
      {"a\xC3", {"a"}, "the key script is not UTF-8 at byte 2"},                      // cut short
      {"{F\xFF" "1}", {}, "the key script is not UTF-8 at byte 3"},                    // inside a name
      {"{N\xC3\xA9}\xFF", {}, "unknown key name {N\xC3\xA9} in the key script"},       // the first fault
      {"a{Ent\xE2\x82\xAC" "er}b", {"a"}, "unknown key name {Ent\xE2\x82\xAC" "er} in the key script"},  // not {Enter}
      {"{{\xE2\x82\xAC}", {"{", "}"}, ""},                                          // a typed brace opens no name
      {"{\xE2\x82\xAC", {}, "unclosed key name in the key script"},
  };
  for (const Case& c : cases) {
    const KeyScriptReading reading = ReadUtf8KeyScript(c.utf8);
    EXPECT_EQ(reading.keys, c.keys) << c.utf8;
    EXPECT_EQ(reading.fault, c.fault) << c.utf8;
  }
}

// Every key the syntax can name, and the characters, come back as they went in.
TEST(KeyScript, WrittenScriptsReadBackAsTheSameKeys) {
  std::vector<KeyText> keys;
  for (char c = 59; c <= 68; ++c) keys.push_back(ExtendedKey(c));  // F1..F10
  for (char c : {scan::Home, scan::Up, scan::PgUp, scan::Left, scan::Right, scan::End, scan::Down, scan::PgDn,
                 scan::Ins, scan::Del}) {
    keys.push_back(ExtendedKey(c));
  }
  for (char c : {kEnter, kEscape, kBackspace}) keys.push_back(KeyText(1, c));
  for (int c = 0x20; c < 0x7F; ++c) keys.push_back(KeyText(1, static_cast<char>(c)));
  keys.push_back(KeyText(1, static_cast<char>(0x81)));  // a code page 437 letter typed in a name
  const std::string script = FormatKeyScript(keys);
  EXPECT_EQ(ParseKeyScript(script), keys) << script;
  EXPECT_EQ(FormatKeyScript({KeyText(1, kEnter), "7", KeyText(1, kEnter), KeyText(1, kEnter), "D"}),
            "{Enter}7{Enter}{Enter}D");
}

// The one table of key names: a script name, a page name and a key text each name one row,
// and each row is found again by what names it.
TEST(KeyNames, EachNameAndKeyTextLeadsToItsOneRow) {
  std::set<std::string_view> scripts, pages;
  std::set<KeyText> texts;
  for (const KeyName& k : KeyNames()) {
    EXPECT_EQ(FindKeyName(k.key), &k);
    if (!k.script.empty()) {
      EXPECT_TRUE(scripts.insert(k.script).second) << k.script;
      EXPECT_EQ(KeyNamedInScript(k.script), &k);
      EXPECT_EQ(ParseKeyScript("{" + std::string(k.script) + "}"), std::vector<KeyText>{KeyTextOf(k)});
    }
    if (!k.page.empty()) {
      EXPECT_TRUE(pages.insert(k.page).second) << k.page;
      EXPECT_EQ(KeyNamedByPage(k.page), &k);
    }
    const KeyText text = KeyTextOf(k);
    EXPECT_EQ(text.empty(), k.script.empty()) << "a key with a text has a script name: " << k.page;
    if (!text.empty()) {
      EXPECT_TRUE(texts.insert(text).second) << k.script;
      EXPECT_EQ(KeyNameOfText(text), &k);
    }
  }
  for (NamedKey no_name : {NamedKey::Other, NamedKey::LetterC}) EXPECT_EQ(FindKeyName(no_name), nullptr);
  EXPECT_EQ(KeyNamedInScript(""), nullptr);
  EXPECT_EQ(KeyNamedByPage(""), nullptr);  // F5 has none: the browser keeps it
  EXPECT_EQ(KeyNameOfText("a"), nullptr);
}

}  // namespace
}  // namespace velmorance
