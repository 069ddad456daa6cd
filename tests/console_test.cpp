// TextConsole: where text lands, when lines end and scroll, the answers of ReadLine and
// ReadNumber with their refusal screens, the keyboard, and text over the picture.
#include "screen/console.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "screen/graphics.h"
#include "screen/headless.h"
#include "support/screen_rows.h"
#include "support/screen_values.h"

namespace velmorance {
namespace {

using testing::Row;
using testing::RowText;

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { keys.EndOnEmptyPoll(false); }

  ScreenModel m;
  HeadlessBackend keys;
  GraphicsScreen g{m, keys};
  TextConsole c{m, g, keys};

  void ExpectCursor(int row, int col) {
    EXPECT_EQ(m.cursor_row, row);
    EXPECT_EQ(m.cursor_col, col);
  }
  // Writes "Rnn" on each of rows 1..25.
  void LabelRows() {
    for (int r = 1; r <= kRows; ++r) {
      c.MoveCursor(r, 1);
      c.PrintText((r < 10 ? "R0" : "R") + std::to_string(r), LineEnding::Stay);
    }
  }
  // Pixels of one text cell that are not background 0.
  int LitPixels(int row, int col) {
    int n = 0;
    const int h = m.CellHeightPx();
    for (int y = h * (row - 1); y < h * row; ++y)
      for (int x = 8 * (col - 1); x < 8 * col; ++x) n += m.Pixel(x, y) != 0;
    return n;
  }
};

TEST_F(ConsoleTest, NumberBetweenTextsKeepsItsSignBlankAndTrailingBlank) {
  c.PrintText("Please enter a number 1 through", LineEnding::Stay);
  c.PrintNumber(int16_t{3}, LineEnding::Stay);
  c.PrintText(" to choose the starting year.", LineEnding::EndLine);
  EXPECT_EQ(RowText(m, 1), "Please enter a number 1 through 3  to choose the starting year.");
  ExpectCursor(2, 1);
}

// An item longer than the room left moves to the next row first, unless the cursor is in column 1.
TEST_F(ConsoleTest, ItemPlacement) {
  struct Case {
    int start_col;
    std::string text;
    int first_row, first_col;  // where the text's first character lands
    int end_row, end_col;      // the cursor afterwards
  } cases[] = {
      {75, "0123456789", 2, 1, 2, 11},   // room 6
      {71, "0123456789", 1, 71, 1, 81},  // room 10: ends in column 80, pending wrap
      {80, "ab", 2, 1, 2, 3},            // room 1
      {80, "a", 1, 80, 1, 81},
      {1, std::string(85, 'w'), 1, 1, 2, 6},  // longer than a row: wraps by itself
      {40, std::string(85, 'w'), 2, 1, 3, 6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE("column " + std::to_string(k.start_col) + ", " + std::to_string(k.text.size()) + " characters");
    c.ClearScreen();
    c.MoveCursor(1, k.start_col);
    c.PrintText(k.text, LineEnding::Stay);
    EXPECT_EQ(m.grid[k.first_row - 1][k.first_col - 1].ch, static_cast<uint8_t>(k.text[0]));
    ExpectCursor(k.end_row, k.end_col);
  }
}

TEST_F(ConsoleTest, NumberIsPlacedAsOneItem) {
  c.MoveCursor(1, 78);  // room 3: " 3 " fits exactly
  c.PrintNumber(int16_t{3}, LineEnding::Stay);
  ExpectCursor(1, 81);
  c.MoveCursor(3, 79);  // room 2: "-7 " does not
  c.PrintNumber(int16_t{-7}, LineEnding::Stay);
  EXPECT_EQ(RowText(m, 4), "-7");
  c.MoveCursor(6, 75);  // " 245.678 " is 9 long
  c.PrintNumber(245.678f, LineEnding::Stay);
  EXPECT_EQ(RowText(m, 7), " 245.678");
}

TEST_F(ConsoleTest, FullRowThenNewlineMovesOneRow) {
  c.PrintText(std::string(80, 'x'), LineEnding::EndLine);
  ExpectCursor(2, 1);
  c.PrintText(std::string(80, 'y'), LineEnding::Stay);
  c.PrintText("", LineEnding::EndLine);  // the pending wrap and the newline make one row
  ExpectCursor(3, 1);
  EXPECT_EQ(RowText(m, 3), "");
}

TEST_F(ConsoleTest, EmptyTextEndsTheRowOrDoesNothing) {
  c.MoveCursor(5, 40);
  c.PrintText("", LineEnding::Stay);
  ExpectCursor(5, 40);
  c.PrintText("", LineEnding::EndLine);
  ExpectCursor(6, 1);
  c.PrintText("", LineEnding::EndLine);  // an empty row
  ExpectCursor(7, 1);
}

TEST_F(ConsoleTest, NewlineOnRow24ScrollsTheTextAreaOnly) {
  LabelRows();
  c.MoveCursor(24, 1);
  c.PrintText("LAST", LineEnding::EndLine);
  EXPECT_EQ(RowText(m, 1), "R02");
  EXPECT_EQ(RowText(m, 22), "R23");
  EXPECT_EQ(RowText(m, 23), "LAST");
  EXPECT_EQ(RowText(m, 24), "");
  EXPECT_EQ(RowText(m, 25), "R25");
  ExpectCursor(24, 1);
}

TEST_F(ConsoleTest, NewlineOnRow25ScrollsRows1To24AndLandsOnRow24) {
  LabelRows();
  c.MoveCursor(25, 1);
  c.PrintText("", LineEnding::EndLine);
  EXPECT_EQ(RowText(m, 1), "R02");
  EXPECT_EQ(RowText(m, 24), "");
  EXPECT_EQ(RowText(m, 25), "R25");
  ExpectCursor(24, 1);
}

TEST_F(ConsoleTest, TwentyFourLinesFromRow1ScrollByOne) {
  c.ClearScreen();
  for (int i = 1; i <= 24; ++i) c.PrintText("L" + std::to_string(i), LineEnding::EndLine);
  EXPECT_EQ(RowText(m, 1), "L2");
  EXPECT_EQ(RowText(m, 23), "L24");
  EXPECT_EQ(RowText(m, 24), "");
  ExpectCursor(24, 1);
}

TEST_F(ConsoleTest, PendingWrapOnRow24ScrollsBeforeTheNextCharacter) {
  c.MoveCursor(24, 71);
  c.PrintText("0123456789", LineEnding::Stay);
  ExpectCursor(24, 81);
  EXPECT_EQ(RowText(m, 23), "");  // nothing scrolled yet
  c.PrintUsing("##", {int16_t{7}}, LineEnding::Stay);
  EXPECT_EQ(Row(m, 23).substr(70), "0123456789");
  EXPECT_EQ(RowText(m, 24), " 7");
  ExpectCursor(24, 3);
}

// PrintUsing writes from the cursor on, without moving to a new row first.
TEST_F(ConsoleTest, PrintUsingWrapsByCharacter) {
  c.MoveCursor(1, 75);
  c.PrintUsing("  ##  ####", {int16_t{1}, int16_t{1989}}, LineEnding::EndLine);
  EXPECT_EQ(Row(m, 1).substr(74), "   1  ");
  EXPECT_EQ(RowText(m, 2), "1989");
  ExpectCursor(3, 1);
  c.PrintUsing(" #####_-", {2800.5f}, LineEnding::Stay);
  EXPECT_EQ(RowText(m, 3), "  2801-");
  EXPECT_THROW(c.PrintUsing("no field", {1.0f}, LineEnding::Stay), std::invalid_argument);
}

TEST_F(ConsoleTest, ReadNumberAcceptedAnswers) {
  struct Case { std::string typed; int16_t value; } cases[] = {
      {"7", 7}, {" 7 ", 7}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {"-12", -12}, {"&H10", 16},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE('"' + k.typed + '"');
    c.ClearScreen();
    keys.Type(k.typed + "\r");
    EXPECT_EQ(c.ReadNumber("Year? "), k.value);
    std::string shown = "Year? " + k.typed;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(RowText(m, 1), shown);
    ExpectCursor(2, 1);
  }
}

TEST_F(ConsoleTest, ReadNumberRefusesWithRedoAndOverflow) {
  struct Case { std::string typed; bool overflow; } cases[] = {
      {"abc", false}, {"7,8", false}, {"7 8", false}, {"99999", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE('"' + k.typed + '"');
    c.ClearScreen();
    keys.Type(k.typed + "\r" + "5\r");
    EXPECT_EQ(c.ReadNumber("Your choice: "), 5);
    int r = 1;
    EXPECT_EQ(RowText(m, r++), "Your choice: " + k.typed);
    EXPECT_EQ(RowText(m, r++), "");
    if (k.overflow) {
      EXPECT_EQ(RowText(m, r++), "Overflow");
    }
    EXPECT_EQ(RowText(m, r++), "Redo from start");
    EXPECT_EQ(RowText(m, r++), "Your choice: 5");
    ExpectCursor(r, 1);
    EXPECT_EQ(keys.pending(), 0u);
  }
}

TEST_F(ConsoleTest, ReadLineAnswers) {
  struct Case { std::string typed; std::string result; } cases[] = {
      {"  A:\\DATA  ", "A:\\DATA"},
      {"\"A:\\X,Y\"", "A:\\X,Y"},
      {"", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE('"' + k.typed + '"');
    c.ClearScreen();
    keys.Type(k.typed + "\r");
    EXPECT_EQ(c.ReadLine("Your entry: "), k.result);
    ExpectCursor(2, 1);
  }
}

TEST_F(ConsoleTest, ReadLineCommaGivesRedoAndThePromptAgain) {
  keys.Type("A:\\X,Y\rB:\\\r");
  EXPECT_EQ(c.ReadLine("Path: "), "B:\\");
  EXPECT_EQ(RowText(m, 1), "Path: A:\\X,Y");
  EXPECT_EQ(RowText(m, 2), "");
  EXPECT_EQ(RowText(m, 3), "Redo from start");
  EXPECT_EQ(RowText(m, 4), "Path: B:\\");
  ExpectCursor(5, 1);
}

TEST_F(ConsoleTest, RefusalOnRow24ScrollsAndKeepsTheScreenInOrder) {
  c.MoveCursor(24, 1);
  keys.Type("x\r3\r");
  EXPECT_EQ(c.ReadNumber("N: "), 3);
  EXPECT_EQ(RowText(m, 20), "N: x");
  EXPECT_EQ(RowText(m, 21), "");
  EXPECT_EQ(RowText(m, 22), "Redo from start");
  EXPECT_EQ(RowText(m, 23), "N: 3");
  EXPECT_EQ(RowText(m, 24), "");
  ExpectCursor(24, 1);
}

TEST_F(ConsoleTest, EditingKeys) {
  // Backspace removes the character before the cursor (and on an empty line does nothing);
  // extended keys and control characters are ignored.
  keys.Type("\b");
  keys.Type("AB");
  keys.Press(ExtendedKey(scan::Left));
  keys.Type("\x1b");
  keys.Type("\bC\r");
  EXPECT_EQ(c.ReadLine("? "), "AC");
  EXPECT_EQ(RowText(m, 1), "? AC");
}

TEST_F(ConsoleTest, BackspaceFollowsTheEchoBackAcrossTheRowEnd) {
  c.MoveCursor(24, 1);
  const std::string prompt(78, '.');
  keys.Type("abcd");  // "ab" ends row 24, "c" scrolls it up and starts the new row 24
  keys.Type("\b\b\b");
  keys.Type("Z\r");
  EXPECT_EQ(c.ReadLine(prompt), "aZ");
  EXPECT_EQ(Row(m, 23), prompt + "aZ");
  EXPECT_EQ(RowText(m, 24), "");
  ExpectCursor(24, 1);

  // Back to the start of the new row and on again: no second scroll.
  c.ClearScreen();
  c.MoveCursor(24, 1);
  keys.Type("abcd\b\bZ\r");
  EXPECT_EQ(c.ReadLine(prompt), "abZ");
  EXPECT_EQ(Row(m, 22), prompt + "ab");
  EXPECT_EQ(RowText(m, 23), "Z");
}

TEST_F(ConsoleTest, AnswersStopAt255Characters) {
  keys.Type(std::string(300, '7') + "\r");
  EXPECT_EQ(c.ReadLine("")->size(), 255u);
  ExpectCursor(5, 1);  // 255 characters fill three rows and 15 columns of the fourth
}

TEST_F(ConsoleTest, WaitKeyGivesNulForExtendedKeysAndDropsTheScanCode) {
  c.MoveCursor(10, 10);
  const uint64_t version = m.version;
  keys.Press(ExtendedKey(scan::F1));
  keys.Press(ExtendedKey(scan::Right));
  keys.Type("x");
  EXPECT_EQ(c.WaitKey(), '\0');
  EXPECT_EQ(c.WaitKey(), '\0');
  EXPECT_EQ(c.WaitKey(), 'x');
  EXPECT_EQ(keys.pending(), 0u);
  ExpectCursor(10, 10);
  EXPECT_EQ(m.version, version);  // writes nothing
}

TEST_F(ConsoleTest, PollKeyTexts) {
  keys.Press(ExtendedKey(scan::F1));
  keys.Type("x");
  EXPECT_EQ(c.PollKey(), std::string({'\0', static_cast<char>(59)}));
  EXPECT_EQ(c.PollKey(), "x");
  EXPECT_EQ(c.PollKey(), "");
}

TEST_F(ConsoleTest, NextKeyBlockingWaitsForTheBackend) {
  keys.Press(ExtendedKey(scan::PgDn));
  EXPECT_EQ(c.NextKeyBlocking(), ExtendedKey(scan::PgDn));
  // The script backend's way to say "would block": the end of input, as an answer, every time.
  for (int i = 0; i < 2; ++i) {
    const Answer<KeyText> end = c.NextKeyBlocking();
    ASSERT_TRUE(end.ended());
    EXPECT_EQ(end.end().why, InputEnd::Why::ScriptUsedUp);
  }
}

// Every question ends with the input: the key waits and the line editor give the end back
// instead of an answer, partway through a line too.
TEST_F(ConsoleTest, EveryReadGivesTheEndOfInput) {
  EXPECT_TRUE(c.WaitKey().ended());
  keys.Type("12");
  EXPECT_TRUE(c.ReadNumber("N: ").ended());
  keys.Type("ab");
  EXPECT_TRUE(c.ReadLine("? ").ended());
  EXPECT_EQ(keys.pending(), 0u);
}

// Each wait presents the screen as it stands, before it takes the key; a poll presents nothing.
TEST_F(ConsoleTest, AWaitPresentsTheScreenFirst) {
  keys.Type("ab");
  c.PrintText("x", LineEnding::Stay);
  ASSERT_TRUE(c.PollKey() == "a");
  EXPECT_FALSE(keys.presented().has_value());
  c.PrintText("y", LineEnding::Stay);
  ASSERT_TRUE(c.WaitKey() == 'b');
  EXPECT_EQ(keys.presented(), m.version);
}

TEST_F(ConsoleTest, MoveCursorOutsideTheGridFails) {
  const std::pair<int, int> bad[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}};
  for (auto [row, col] : bad) EXPECT_THROW(c.MoveCursor(row, col), std::out_of_range) << row << "," << col;
  c.MoveCursor(25, 80);
  ExpectCursor(25, 80);
}

TEST_F(ConsoleTest, ClearScreenInTextMode) {
  LabelRows();
  c.ClearScreen();
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(RowText(m, r), "") << r;
  ExpectCursor(1, 1);
}

TEST_F(ConsoleTest, CellsKeepTheColoursTheyWereWrittenWith) {
  c.SetColour(Colour{14}, Colour{1});
  c.PrintText("A", LineEnding::Stay);
  c.SetColour(kLightGrey, kBlack);
  c.PrintText("B", LineEnding::Stay);
  EXPECT_EQ(m.grid[0][0].fg, 14);
  EXPECT_EQ(m.grid[0][0].bg, 1);
  EXPECT_EQ(m.grid[0][1].fg, 7);
  EXPECT_EQ(m.grid[0][1].bg, 0);
  EXPECT_THROW(c.SetColour(Colour::kForeground, kBlack), std::invalid_argument);
}

TEST_F(ConsoleTest, EveryChangeBumpsTheVersion) {
  uint64_t v = m.version;
  auto changed = [&] {
    bool yes = m.version != v;
    v = m.version;
    return yes;
  };
  c.PrintText("a", LineEnding::Stay);
  EXPECT_TRUE(changed());
  c.MoveCursor(3, 3);
  EXPECT_TRUE(changed());
  c.PrintText("", LineEnding::EndLine);
  EXPECT_TRUE(changed());
  c.ClearScreen();
  EXPECT_TRUE(changed());
  EXPECT_EQ(c.PollKey(), "");
  EXPECT_FALSE(changed());
}

class GraphicsConsoleTest : public ConsoleTest {
 protected:
  void SetUp() override { ASSERT_TRUE(g.SetScreenMode(ScreenMode::Graphics640x350)); }
};

TEST_F(GraphicsConsoleTest, TextReplacesItsWholeCell) {
  g.DrawLine(0, 14, 15, 27, kCyan, LineStyle::kSolid, LineShape::FilledBox);  // a picture under row 2, columns 1 and 2
  c.SetColour(kLightRed, kBlack);
  c.MoveCursor(2, 1);
  c.PrintText("A ", LineEnding::Stay);
  int glyph = 0, background = 0;
  for (int y = 14; y < 28; ++y) {
    for (int x = 0; x < 8; ++x) {
      glyph += m.Pixel(x, y) == 12;
      background += m.Pixel(x, y) == 0;
    }
  }
  EXPECT_GT(glyph, 0);
  EXPECT_GT(background, 0);
  EXPECT_EQ(glyph + background, 8 * 14);  // nothing of the picture is left in the cell
  EXPECT_EQ(LitPixels(2, 2), 0);  // a blank erases the picture
  EXPECT_EQ(m.grid[1][0].ch, 'A');
}

TEST_F(GraphicsConsoleTest, ScrollMovesThePicture) {
  c.MoveCursor(2, 5);
  c.PrintText("Q", LineEnding::Stay);
  for (int x = 0; x < 640; ++x) m.Pixel(x, 24 * 14 + 3) = 7;  // a line on row 25
  const int lit = LitPixels(2, 5);
  ASSERT_GT(lit, 0);
  c.MoveCursor(24, 1);
  c.PrintText("", LineEnding::EndLine);
  EXPECT_EQ(LitPixels(1, 5), lit);
  EXPECT_EQ(LitPixels(2, 5), 0);
  EXPECT_EQ(m.grid[0][4].ch, 'Q');
  EXPECT_EQ(m.Pixel(100, 24 * 14 + 3), 7);  // row 25 stays
}

TEST_F(GraphicsConsoleTest, ClearScreenWithoutViewportClearsAllAndHomes) {
  c.MoveCursor(10, 10);
  c.PrintText("text", LineEnding::Stay);
  g.DrawLine(600, 300, 600, 300, Colour{5}, LineStyle::kSolid, LineShape::Line);
  c.ClearScreen();
  EXPECT_EQ(RowText(m, 10), "");
  EXPECT_EQ(m.Pixel(600, 300), 0);
  EXPECT_EQ(LitPixels(10, 10), 0);
  ExpectCursor(1, 1);
}

TEST_F(GraphicsConsoleTest, ClearScreenWithViewportClearsOnlyTheViewport) {
  c.MoveCursor(25, 1);
  c.PrintText("footer", LineEnding::Stay);
  c.MoveCursor(21, 7);
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
  m.Pixel(100, 100) = 12;
  const int footer = LitPixels(25, 1);
  c.ClearScreen();
  EXPECT_EQ(m.Pixel(100, 100), 0);
  EXPECT_EQ(m.Pixel(57, 100), 3);  // the frame lies outside the viewport
  EXPECT_EQ(RowText(m, 25), "footer");
  EXPECT_EQ(LitPixels(25, 1), footer);
  ExpectCursor(21, 7);
  g.ResetViewport();
  c.ClearScreen();
  EXPECT_EQ(m.Pixel(57, 100), 0);
  EXPECT_EQ(RowText(m, 25), "");
  ExpectCursor(1, 1);
}

TEST_F(GraphicsConsoleTest, SetColourRefusesAttributesAboveTheHighest) {
  c.SetColour(kLightGrey, kBlack);
  EXPECT_EQ(m.fg, kLightGrey);
  EXPECT_THROW(c.SetColour(Colour{16}, kBlack), std::invalid_argument);
  EXPECT_EQ(m.fg, kLightGrey);
}

TEST_F(GraphicsConsoleTest, Mode2DrawsTextInEightLineCells) {
  ASSERT_TRUE(g.SetScreenMode(ScreenMode::Graphics640x200));
  c.MoveCursor(25, 80);
  c.PrintText("M", LineEnding::Stay);
  const int lit = LitPixels(25, 80);  // pixels 632..639 x 192..199
  EXPECT_GT(lit, 0);
  int white = 0;
  for (int y = 192; y < 200; ++y)
    for (int x = 632; x < 640; ++x) white += m.Pixel(x, y) == 15;
  EXPECT_EQ(white, lit);  // every non-zero colour is white in mode 2
}

}  // namespace
}  // namespace velmorance
