// Key scripts: the replay tool's and the page's link syntax, read and written.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "screen/headless.h"

namespace velmorance {
namespace {

TEST(KeyScript, ReadsCharactersNamesAndDoubledBraces) {
  const std::vector<KeyText> want = {KeyText(1, kEnter), "7", ExtendedKey(scan::PgDn), "{", "}", " ",
                                     ExtendedKey(scan::F2), KeyText(1, kBackspace)};
  EXPECT_EQ(ParseKeyScript("{Enter}7{PgDn}{{} {F2}{Bksp}"), want);
  EXPECT_THROW(ParseKeyScript("{Nope}"), std::invalid_argument);
  EXPECT_THROW(ParseKeyScript("ab{Enter"), std::invalid_argument);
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

}  // namespace
}  // namespace velmorance
