// Characters typed on a terminal of a UTF-8 locale, which come a byte at a time: each types the
// key the window and the page give for it, its code page 437 byte, once it is whole.
#include "backends/terminal_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmorance {
namespace {

// The keys typed by bytes past ASCII that come together, and whether a character is left begun.
struct Typed {
  std::vector<KeyText> keys;
  bool holding = false;

  bool operator==(const Typed&) const = default;
};

void PrintTo(const Typed& t, std::ostream* os) {
  *os << ::testing::PrintToString(t.keys) << (t.holding ? ", a character begun" : "");
}

Typed TypeBytes(TypedCharacters& typed, const std::string& bytes) {
  Typed out;
  for (const char c : bytes) {
    if (KeyText k = typed.Take(static_cast<unsigned char>(c)); !k.empty()) out.keys.push_back(k);
  }
  out.holding = typed.Holding();
  return out;
}

TEST(TypedCharacters, EachWholeCharacterTypesItsCodePage437Key) {
  struct Case {
    const char* name;
    const char* bytes;
    Typed want;
  };
  const Case cases[] = {
      {"e acute", "\xC3\xA9", {{"\x82"}}},
      {"U umlaut", "\xC3\x9C", {{"\x9A"}}},
      {"pound sign", "\xC2\xA3", {{"\x9C"}}},
      {"light shade, three bytes", "\xE2\x96\x91", {{"\xB0"}}},
      {"two in a row", "\xC3\xB6\xC3\xA9", {{"\x94", "\x82"}}},
      {"the euro sign, which the code page lacks", "\xE2\x82\xAC", {{}}},
      {"an emoji, four bytes the code page lacks", "\xF0\x9F\x98\x80", {{}}},
      {"a C1 control", "\xC2\x85", {{}}},
      {"an overlong slash", "\xC0\xAF", {{}}},
      {"a surrogate", "\xED\xA0\x80", {{}}},
      {"a stray continuation byte", "\xA9", {{}}},
      {"a character broken by the next one", "\xC3\xC3\xA9", {{"\x82"}}},
      {"Latin-1 bytes, no UTF-8: the last awaits a rest", "\xE9" "\xE8", {{}, true}},
  };
  for (const Case& c : cases) {
    TypedCharacters typed;
    EXPECT_EQ(TypeBytes(typed, c.bytes), c.want) << c.name;
  }
}

// A character in two reads types its key once its rest has come; one whose rest did not come
// in time (dropped) types nothing, nor does its rest when it comes late.
TEST(TypedCharacters, ACharacterSplitBetweenReads) {
  TypedCharacters typed;
  EXPECT_EQ(TypeBytes(typed, "\xE2\x96").keys, std::vector<KeyText>{});
  EXPECT_TRUE(typed.Holding());
  EXPECT_EQ(TypeBytes(typed, "\x91").keys, std::vector<KeyText>{"\xB0"});
  EXPECT_FALSE(typed.Holding());

  EXPECT_TRUE(TypeBytes(typed, "\xC3").holding);
  typed.Drop();
  EXPECT_EQ(TypeBytes(typed, "\xA9"), (Typed{{}, false}));
  EXPECT_EQ(TypeBytes(typed, "\xC3\xA9").keys, std::vector<KeyText>{"\x82"});
}

}  // namespace
}  // namespace velmorance
