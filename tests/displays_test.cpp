// The display table: what the chooser, the dispatch and the overlay look up in it holds for
// every row, so that a row added for a new display cannot clash with the others.
#include <gtest/gtest.h>

#include <set>

#include "display/displays.h"

namespace velmorance {
namespace {

TEST(Displays, EachModeAndEachChooserKeyLeadsToItsOneRow) {
  std::set<DisplayMode> modes;
  std::set<char> keys;
  for (const DisplayKind& d : Displays()) {
    SCOPED_TRACE(d.chooser_label);
    EXPECT_TRUE(modes.insert(d.mode).second) << "a DspN of two rows";
    EXPECT_TRUE(keys.insert(d.chooser_key).second) << "a chooser key of two rows";
    EXPECT_TRUE(d.chooser_key >= 'A' && d.chooser_key <= 'Z');
    EXPECT_EQ(DisplayFor(d.mode), &d);
    EXPECT_EQ(DisplayForKey(d.chooser_key), &d);
    EXPECT_EQ(DisplayForKey(static_cast<char>(d.chooser_key - 'A' + 'a')), &d);  // either case chooses
    EXPECT_NE(d.draw, nullptr);
    // The overlay lays its markers on slots, and the F2 dialog puts back a footer.
    if (d.overlay) {
      EXPECT_NE(d.slot_kind, SlotKind::None);
      EXPECT_GT(d.slots, 0);
      EXPECT_NE(d.footer, nullptr);
    }
  }
  EXPECT_EQ(DisplayFor(static_cast<DisplayMode>(7)), nullptr);
  for (char other : {'\0', 'X', '1', ' '}) EXPECT_EQ(DisplayForKey(other), nullptr) << other;
  EXPECT_FALSE(TextDisplay().graphics);  // what the chooser falls back to without graphics
}

}  // namespace
}  // namespace velmorance
