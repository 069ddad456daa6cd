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
    if (b.scan != 0) {
      EXPECT_TRUE(keys.insert(ExtendedKey(b.scan)).second) << "bound twice: scan " << int{b.scan};
      EXPECT_EQ(BindingFor(ExtendedKey(b.scan)), &b);
    }
    if (b.command == Command::MoveWeeks) {
      EXPECT_TRUE(moves.emplace(b.weeks, &b).second) << "a move of " << b.weeks << " in two rows";
      EXPECT_EQ(b.chars.size(), 1u);
      EXPECT_NE(b.scan, 0);
    }
  }
  EXPECT_EQ(moves.size(), 6u);
  for (int weeks : {-52, -4, -1, 1, 4, 52}) EXPECT_EQ(moves.count(weeks), 1u) << weeks;
}

TEST(KeyTable, OtherKeysHaveNoBinding) {
  // An extended key whose scan code is a digit's character is no digit.
  for (const KeyText& k : {KeyText(), KeyText("a"), KeyText("\r"), ExtendedKey(scan::F3), ExtendedKey(scan::Home),
                           ExtendedKey('8'), ExtendedKey('x'), KeyText(1, '\0')}) {
    EXPECT_EQ(BindingFor(k), nullptr) << "key of " << k.size() << " bytes";
  }
}

}  // namespace
}  // namespace velmorance
