// The key table: every key the loop knows leads to one binding, a move's digit and its arrow
// or page key to the same one, and every other key to none.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "shell/key_table.h"

namespace velmorance {
namespace {

TEST(KeyTable, EachKeyIsBoundOnceAndEachMoveHasItsDigitAndItsKey) {
  std::set<KeyText> keys;
  std::map<int, const KeyBinding*> moves;
  for (const KeyBinding& b : KeyBindings()) {
    for (char c : b.chars) {
      EXPECT_TRUE(keys.insert(KeyText(1, c)).second) << "bound twice: " << c;
      EXPECT_EQ(BindingFor(KeyText(1, c)), &b);
    }
    if (b.key != NamedKey::Other) {
      const KeyText text = KeyTextOf(b.key);
      ASSERT_FALSE(text.empty()) << "a key that has no key text: " << static_cast<int>(b.key);
      EXPECT_TRUE(keys.insert(text).second) << "bound twice: key " << static_cast<int>(b.key);
      EXPECT_EQ(BindingFor(text), &b);
    }
    if (b.command == Command::MoveWeeks) {
      EXPECT_TRUE(moves.emplace(b.steps, &b).second) << "a move of " << b.steps << " in two rows";
      EXPECT_EQ(b.chars.size(), 1u);
      EXPECT_TRUE(IsExtended(KeyTextOf(b.key)));
    }
  }
  EXPECT_EQ(moves.size(), 6u);
  for (int weeks : {-52, -4, -1, 1, 4, 52}) EXPECT_EQ(moves.count(weeks), 1u) << weeks;
}

TEST(KeyTable, OtherKeysHaveNoBinding) {
  // An extended key whose scan code is a digit's character is no digit.
  for (const KeyText& k : {KeyText(), KeyText("a"), KeyText("\r"), ExtendedKey(scan::F3), ExtendedKey(scan::Ins),
                           ExtendedKey('8'), ExtendedKey('x'), KeyText(1, '\0')}) {
    EXPECT_EQ(BindingFor(k), nullptr) << "key of " << k.size() << " bytes";
  }
}

}  // namespace
}  // namespace velmorance
