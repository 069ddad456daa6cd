// What a terminal without images shows of a graphics screen: the program's text as its
// characters, the frames the screen drew as lines, data as block symbols, bars in steps of
// their height, markers apart where colour cannot tell them; and where a terminal that shows
// images puts the picture.
#include "backends/terminal_picture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/graphics.h"
#include "screen/headless.h"
#include "support/demo_plot.h"
#include "support/screen_values.h"

namespace velmorance {
namespace {

using testing::kMode2;
using testing::kMode9;
using testing::kText;


class TextMark : public ::testing::TestWithParam<ScreenMode> {
 public:  // the table's actions reach in
  void SetUp() override { ASSERT_TRUE(g.SetScreenMode(GetParam())); }
  bool Text(int row, int col) const { return model.grid[row - 1][col - 1].text; }
  void Write(int row, int col, const std::string& s) {
    c.MoveCursor(row, col);
    c.PrintText(s, LineEnding::Stay);
  }
  int H() const { return model.CellHeightPx(); }

  HeadlessBackend backend;
  ScreenModel model;
  GraphicsScreen g{model, backend};
  TextConsole c{model, g, backend};
};

TEST_P(TextMark, FollowsWhatWasLastDoneToTheCell) {
  struct Case {
    const char* what;
    std::function<void(TextMark&)> act;
    bool a_is_text;  // the 'A' written at row 5, column 10 first
    bool b_is_text;  // its neighbour 'B' at column 11
  };
  const Case cases[] = {
      {"nothing more", [](TextMark&) {}, true, true},
      {"a blank written over A", [](TextMark& t) { t.Write(5, 10, " "); }, false, true},
      {"a NUL written over A", [](TextMark& t) { t.Write(5, 10, std::string(1, '\0')); }, false, true},
      {"another character over A", [](TextMark& t) { t.Write(5, 10, "Z"); }, true, true},
      {"one pixel line through A",
       [](TextMark& t) { t.g.DrawLine(72, 4.5f * t.H(), 79, 4.5f * t.H(), kCyan, LineStyle::kSolid, LineShape::Line); }, false, true},
      {"a line in black over A's blank pixels",  // drawing clears the mark even where it changes nothing
       [](TextMark& t) { t.g.DrawLine(72, 4 * t.H(), 72, 4 * t.H(), kBlack, LineStyle::kSolid, LineShape::Line); }, false, true},
      {"a line up to A's left edge", [](TextMark& t) { t.g.DrawLine(0, 4 * t.H() + 2, 71, 4 * t.H() + 2, kLightGrey, LineStyle::kSolid, LineShape::Line); },
       true, true},
      {"a filled box over both", [](TextMark& t) { t.g.DrawLine(70, 4 * t.H(), 90, 4 * t.H() + 1, kCyan, LineStyle::kSolid, LineShape::FilledBox); }, false,
       false},
      {"a box outline around both", [](TextMark& t) { t.g.DrawLine(70, 4 * t.H() - 2, 90, 5 * t.H() + 1, kCyan, LineStyle::kSolid, LineShape::BoxOutline); },
       true, true},
      {"a circle over B", [](TextMark& t) { t.g.DrawCircle(84, 4 * t.H() + 3, 3, kLightRed); }, true, false},
      {"a viewport framed around A",
       [](TextMark& t) { t.g.SetViewport(73, 4 * t.H() + 1, 78, 5 * t.H() - 2, std::nullopt, kCyan); }, false, true},
      {"the screen cleared", [](TextMark& t) { t.c.ClearScreen(); }, false, false},
      {"a viewport over A cleared",
       [](TextMark& t) {
         t.g.SetViewport(72, 0, 79, 10 * t.H(), std::nullopt, std::nullopt);
         t.c.ClearScreen();
       },
       false, true},
      {"a line over A, then A again",
       [](TextMark& t) {
         t.g.DrawLine(72, 4 * t.H() + 1, 79, 4 * t.H() + 1, kCyan, LineStyle::kSolid, LineShape::Line);
         t.Write(5, 10, "A");
       },
       true, true},
  };
  for (const Case& k : cases) {
    c.ClearScreen();
    g.ResetViewport();
    Write(5, 10, "AB");
    k.act(*this);
    g.ResetViewport();
    EXPECT_EQ(Text(5, 10), k.a_is_text) << k.what;
    EXPECT_EQ(Text(5, 11), k.b_is_text) << k.what;
  }
}

TEST_P(TextMark, MovesUpWithTheTextOnAScroll) {
  Write(24, 1, "Q");
  Write(23, 2, "R");
  g.DrawLine(8, 22 * H(), 15, 22 * H(), kCyan, LineStyle::kSolid, LineShape::Line);  // over R
  c.MoveCursor(24, 2);
  c.PrintText("", LineEnding::EndLine);  // scrolls rows 1..24 up one
  EXPECT_TRUE(Text(23, 1));
  EXPECT_FALSE(Text(24, 1));
  EXPECT_FALSE(Text(22, 2));
}

TEST_P(TextMark, AModeSwitchLeavesNoText) {
  Write(1, 1, "X");
  ASSERT_TRUE(g.SetScreenMode(GetParam() == kMode9 ? kMode2 : kMode9));
  EXPECT_FALSE(Text(1, 1));
}

INSTANTIATE_TEST_SUITE_P(BothModes, TextMark, ::testing::Values(kMode9, kMode2));

// A small screen to convert: text in the corner and a cyan frame as the plots draw it.
class SymbolScreen : public ::testing::Test {
 protected:
  void Enter(ScreenMode mode) {
    ASSERT_TRUE(g.SetScreenMode(mode));
    if (mode == kMode9) c.SetColour(kLightGrey, kBlack);
    c.MoveCursor(1, 1);
    c.PrintText("Week 52", LineEnding::Stay);
    c.SetColour(mode == kMode9 ? kLightRed : Colour{1}, kBlack);
    c.MoveCursor(2, 1);
    c.PrintText("2200", LineEnding::Stay);
    h = model.CellHeightPx();
    // A frame from column 10 to 20 (cells), rows 4 to 8, one pixel wide, in colour 3.
    g.SetViewport(9 * 8 + 4, 3 * h + 4, 19 * 8 + 3, 7 * h + 3, std::nullopt, kCyan);
    g.ResetViewport();
  }
  HeadlessBackend backend;
  ScreenModel model;
  GraphicsScreen g{model, backend};
  TextConsole c{model, g, backend};
  TerminalCells cells;
  int h = 14;
};

TEST_F(SymbolScreen, TextCellsAreTheirCharactersInTheirColours) {
  Enter(kMode9);
  SymbolPicture picture(SymbolSet::Sextants, TerminalColours::Sixteen);
  picture.Convert(model, cells);
  const std::u32string week = U"Week 52";
  for (size_t i = 0; i < week.size(); ++i) {
    EXPECT_EQ(cells[0][i].ch, week[i]) << i;
    EXPECT_EQ(cells[0][i].text, week[i] != U' ') << i;
    if (week[i] != U' ') {
      EXPECT_EQ(cells[0][i].fg, 7);  // light grey is ANSI white
    }
  }
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(cells[1][i].text);
    EXPECT_EQ(cells[1][i].fg, 9) << "light red is ANSI bright red";
    EXPECT_EQ(cells[1][i].bg, 0);
  }
}

TEST_F(SymbolScreen, FrameCellsAreBlocksInTheFramesColour) {
  for (ScreenMode mode : {kMode9, kMode2}) {
    Enter(mode);
    SymbolPicture picture(SymbolSet::Sextants, TerminalColours::Sixteen);
    picture.Convert(model, cells);
    const uint8_t frame = mode == kMode9 ? 6 : 15;  // cyan, or white in mode 2
    // The top edge lies in the cells of row 4 (index 3), columns 11..19 (index 10..18).
    for (int col = 10; col <= 18; ++col) {
      const TerminalCell& cell = cells[3][col];
      EXPECT_FALSE(cell.text);
      EXPECT_NE(cell.ch, U' ') << mode << " column " << col;
      EXPECT_TRUE(cell.fg == frame || cell.bg == frame) << mode << " column " << col;
      EXPECT_TRUE(cell.fg == 0 || cell.bg == 0) << mode << " column " << col;
    }
    // Inside and outside the frame the cells are black blanks.
    for (auto [row, col] : {std::pair{5, 14}, std::pair{12, 40}, std::pair{24, 79}}) {
      EXPECT_EQ(cells[row][col].ch, U' ');
      EXPECT_EQ(cells[row][col].bg, 0);
    }
  }
}

constexpr SymbolSet kAllSets[] = {SymbolSet::Sextants, SymbolSet::Quadrants, SymbolSet::Halves, SymbolSet::Ascii};

TEST_F(SymbolScreen, EachSymbolSetKeepsToItsCharacters) {
  Enter(kMode9);
  g.DrawLine(300, 100, 400, 180, kCyan, LineStyle::kSolid, LineShape::Line);  // a slope, so that many shapes are asked for
  g.DrawCircle(500, 250, 30, kLightRed);
  for (SymbolSet set : kAllSets) {
    const std::u32string allowed = SymbolsOf(set);
    SymbolPicture picture(set, TerminalColours::Sixteen);
    picture.Convert(model, cells);
    int symbols = 0;
    for (const auto& row : cells) {
      for (const TerminalCell& cell : row) {
        if (cell.text) continue;
        EXPECT_NE(allowed.find(cell.ch), std::u32string::npos)
            << static_cast<int>(set) << ": U+" << std::hex << static_cast<int>(cell.ch);
        symbols += cell.ch != U' ';
      }
    }
    EXPECT_GT(symbols, 20) << static_cast<int>(set);
  }
  for (char32_t ch : SymbolsOf(SymbolSet::Ascii)) {
    EXPECT_TRUE(ch < 0x7F && !std::isalnum(static_cast<int>(ch))) << static_cast<char>(ch);
  }
}

// The frame of the fixture runs through the middle of its cells: edges, corners as lines.
TEST_F(SymbolScreen, FramesAreLinesWithTheirCorners) {
  struct Case {
    SymbolSet set;
    std::u32string top_left_top_edge_top_right, left_edge, bottom_left_bottom_right;
  };
  const Case cases[] = {
      {SymbolSet::Sextants, U"┌─┐", U"│", U"└┘"},
      {SymbolSet::Quadrants, U"┌─┐", U"│", U"└┘"},
      {SymbolSet::Halves, U"┌─┐", U"│", U"└┘"},
      {SymbolSet::Ascii, U"+-+", U"|", U"++"},
  };
  for (ScreenMode mode : {kMode9, kMode2}) {
    Enter(mode);
    for (const Case& k : cases) {
      SymbolPicture picture(k.set, TerminalColours::Sixteen);
      picture.Convert(model, cells);
      const std::string what = "mode " + std::to_string(static_cast<int>(mode)) + " set " + std::to_string(static_cast<int>(k.set));
      EXPECT_EQ(cells[3][9].ch, k.top_left_top_edge_top_right[0]) << what;
      for (int col = 10; col <= 18; ++col) EXPECT_EQ(cells[3][col].ch, k.top_left_top_edge_top_right[1]) << what;
      EXPECT_EQ(cells[3][19].ch, k.top_left_top_edge_top_right[2]) << what;
      for (int row = 4; row <= 6; ++row) {
        EXPECT_EQ(cells[row][9].ch, k.left_edge[0]) << what;
        EXPECT_EQ(cells[row][19].ch, k.left_edge[0]) << what;
      }
      EXPECT_EQ(cells[7][9].ch, k.bottom_left_bottom_right[0]) << what;
      EXPECT_EQ(cells[7][19].ch, k.bottom_left_bottom_right[1]) << what;
    }
  }
}

// Any pixel drawn lights the part of the cell it lies in: a single mark never vanishes, and
// the parts without ink stay dark. Pixels given within the cell at row 11, column 31.
TEST_F(SymbolScreen, AnyInkLightsItsPart) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // x 0..7, y 0..h-1 (h = 14)
    char32_t sextants, quadrants, halves;
  };
  const Case cases[] = {
      {"one pixel top left", {{1, 1}}, U'\U0001FB00', U'▘', U'▀'},
      {"one pixel bottom right", {{6, 13}}, U'\U0001FB1E', U'▗', U'▄'},
      {"one pixel right, in the middle third", {{7, 6}}, U'\U0001FB07', U'▝', U'▀'},
      {"a short stroke across the middle", {{2, 7}, {3, 7}, {4, 7}, {5, 7}}, U'\U0001FB0B', U'▄', U'▄'},
      {"a dot in each half column", {{0, 0}, {7, 13}}, U'\U0001FB1F', U'▚', U'█'},
      {"a slope", {{0, 13}, {1, 12}, {2, 10}, {3, 8}, {4, 6}, {5, 4}, {6, 2}, {7, 0}}, U'\U0001FB1C', U'▞', U'█'},
  };
  ASSERT_TRUE(g.SetScreenMode(kMode9));
  const int x0 = 30 * 8, y0 = 10 * 14;
  for (const Case& k : cases) {
    c.ClearScreen();
    for (auto [x, y] : k.pixels) g.DrawLine(x0 + x, y0 + y, x0 + x, y0 + y, kLightRed, LineStyle::kSolid, LineShape::Line);
    const std::pair<SymbolSet, char32_t> wants[] = {
        {SymbolSet::Sextants, k.sextants}, {SymbolSet::Quadrants, k.quadrants}, {SymbolSet::Halves, k.halves}};
    for (auto [set, want] : wants) {
      SymbolPicture picture(set, TerminalColours::Sixteen);
      picture.Convert(model, cells);
      EXPECT_EQ(cells[10][30].ch, want) << k.what << ", set " << static_cast<int>(set) << ": U+" << std::hex
                                        << static_cast<int>(cells[10][30].ch);
      EXPECT_EQ(cells[10][30].fg, 9) << k.what << ": light red";
      EXPECT_EQ(cells[10][29].ch, U' ');
      EXPECT_EQ(cells[10][31].ch, U' ');
    }
    SymbolPicture ascii(SymbolSet::Ascii, TerminalColours::Sixteen);
    ascii.Convert(model, cells);
    EXPECT_NE(cells[10][30].ch, U' ') << k.what << " in ASCII";
  }
}

// The colour drawn most in a cell is the symbol's: a grey mark on a cyan box.
bool IsLine(char32_t ch, SymbolSet set) {
  return set == SymbolSet::Ascii ? std::u32string_view(U"-|+").find(ch) != std::u32string_view::npos
                                 : ch >= 0x2500 && ch <= 0x257F;
}

// Data is never drawn as a line, however thin and straight: only the frames the screen drew
// are. Inside the fixture's frame and beside it, in every set.
TEST_F(SymbolScreen, DataIsNeverALineCharacter) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;  // a line in light red
    int row, col;        // a cell it crosses (from 0)
  };
  const Case cases[] = {
      {"a level line across cells, as a frame's edge would run", 240, 147, 279, 147, 10, 31},
      {"an upright line through cells", 252, 140, 252, 181, 11, 31},
      {"a level line inside the frame, by its left edge", 80, 77, 100, 77, 5, 10},
      {"an upright line down the frame's inside", 82, 60, 82, 90, 5, 10},
  };
  for (const Case& k : cases) {
    c.ClearScreen();  // what the case before drew
    Enter(kMode9);
    g.DrawLine(k.x1, k.y1, k.x2, k.y2, kLightRed, LineStyle::kSolid, LineShape::Line);
    for (SymbolSet set : kAllSets) {
      SymbolPicture picture(set, TerminalColours::Sixteen);
      picture.Convert(model, cells);
      const char32_t ch = cells[static_cast<size_t>(k.row)][static_cast<size_t>(k.col)].ch;
      EXPECT_NE(ch, U' ') << k.what;
      EXPECT_FALSE(IsLine(ch, set)) << k.what << ", set " << static_cast<int>(set) << ": U+" << std::hex << static_cast<int>(ch);
    }
    // The frame's own cells away from the data keep their lines.
    SymbolPicture picture(SymbolSet::Quadrants, TerminalColours::Sixteen);
    picture.Convert(model, cells);
    EXPECT_EQ(cells[3][15].ch, U'─') << k.what;
    EXPECT_EQ(cells[6][19].ch, U'│') << k.what;
  }
}

// A bar's cell is as tall as its ink, from the cell's foot, in the set's steps; any ink shows,
// and a frame in the same cell gives way to it.
TEST_F(SymbolScreen, BarsRiseInStepsOfTheirHeight) {
  struct Case {
    ScreenMode mode;
    int rows_of_ink;  // from the foot of the cell up
    bool on_the_frame;  // the bar's cell holds the frame's bottom edge too
    char32_t blocks, halves, ascii;
  };
  const Case cases[] = {
      {kMode9, 14, false, U'█', U'█', U'#'}, {kMode9, 7, false, U'▄', U'▄', U'='},
      {kMode9, 11, false, U'▆', U'█', U'#'}, {kMode9, 1, false, U'▁', U'▄', U'_'},
      {kMode9, 3, false, U'▂', U'▄', U'_'},  {kMode2, 3, false, U'▃', U'▄', U'_'},
      {kMode2, 8, false, U'█', U'█', U'#'},  {kMode2, 1, false, U'▁', U'▄', U'_'},
      {kMode9, 5, true, U'▃', U'▄', U'_'},   {kMode2, 5, true, U'▅', U'▄', U'='},
  };
  for (const Case& k : cases) {
    c.ClearScreen();  // what the case before drew
    Enter(k.mode);
    // The cell at row 13, column 40 (from 0); the frame's edge through its middle.
    const int foot = 13 * h + h - 1, x = 39 * 8;
    if (k.on_the_frame) g.DrawLine(0, 13 * h + h / 2, 639, 13 * h + h / 2, kCyan, LineStyle::kSolid, LineShape::BoxOutline);
    g.DrawLine(x + 1, foot - k.rows_of_ink + 1, x + 6, foot, kCyan, LineStyle::kSolid, LineShape::FilledBox, Ink::Bar);
    const std::pair<SymbolSet, char32_t> wants[] = {{SymbolSet::Sextants, k.blocks},
                                                     {SymbolSet::Quadrants, k.blocks},
                                                     {SymbolSet::Halves, k.halves},
                                                     {SymbolSet::Ascii, k.ascii}};
    for (auto [set, want] : wants) {
      SymbolPicture picture(set, TerminalColours::Sixteen);
      picture.Convert(model, cells);
      EXPECT_EQ(cells[13][39].ch, want) << k.mode << " " << k.rows_of_ink << " rows, set " << static_cast<int>(set)
                                        << ": U+" << std::hex << static_cast<int>(cells[13][39].ch);
      EXPECT_TRUE(!k.on_the_frame || IsLine(cells[13][38].ch, set)) << "the frame beside the bar";
    }
  }
}

// The program's text shows as itself whatever was drawn over it since; a label's dash that a
// frame's edge runs through shows as the tee joining the two.
TEST_F(SymbolScreen, TextDrawnOverStaysText) {
  Enter(kMode9);
  c.SetColour(kLightGrey, kBlack);
  c.MoveCursor(12, 30);
  c.PrintText("X-  -", LineEnding::Stay);  // cells 29..33 (from 0) of row 11
  g.DrawLine(29 * 8, 11 * h + 3, 29 * 8 + 7, 11 * h + 3, kCyan, LineStyle::kSolid, LineShape::Line);  // through the X
  g.SetViewport(30 * 8 + 6, 0, 33 * 8 + 1, 11 * h + h / 2, std::nullopt, kCyan);  // edges through both dashes
  g.ResetViewport();
  for (SymbolSet set : kAllSets) {
    SymbolPicture picture(set, TerminalColours::Sixteen);
    picture.Convert(model, cells);
    EXPECT_EQ(cells[11][29].ch, U'X') << static_cast<int>(set);
    EXPECT_TRUE(cells[11][29].text);
    // The frame's bottom corners, └ and ┘, each joined to its dash.
    const char32_t tee = set == SymbolSet::Ascii ? U'+' : U'┴';
    for (size_t col : {30, 33}) {
      EXPECT_EQ(cells[11][col].ch, tee) << static_cast<int>(set) << " column " << col << ": U+" << std::hex << static_cast<int>(cells[11][col].ch);
    }
  }
}

// Where the terminal has fewer than eight colours, a cell with the user's markers is drawn with
// a character of its own; with colours, the marker's colour tells it.
TEST_F(SymbolScreen, MarkersStandApartWithoutColours) {
  struct Case {
    Ink ink;
    TerminalColours colours;
    bool marker_symbol;
  };
  const Case cases[] = {
      {Ink::Marker, TerminalColours::Two, true},
      {Ink::Marker, TerminalColours::Eight, false},
      {Ink::Marker, TerminalColours::Sixteen, false},
      {Ink::Plain, TerminalColours::Two, false},
  };
  for (const Case& k : cases) {
    c.ClearScreen();  // what the case before drew
    Enter(kMode9);
    g.DrawCircle(40 * 8 + 4, 12 * h + 7, 4, kLightRed, k.ink);   // in cell (12, 40)
    g.DrawLine(40 * 8, 12 * h + 6, 40 * 8 + 7, 12 * h + 8, kCyan, LineStyle::kSolid, LineShape::FilledBox);  // over price data
    for (SymbolSet set : kAllSets) {
      SymbolPicture picture(set, k.colours);
      picture.Convert(model, cells);
      const char32_t marker = set == SymbolSet::Ascii ? U'*' : U'○';
      EXPECT_EQ(cells[12][40].ch == marker, k.marker_symbol) << static_cast<int>(k.colours) << " set " << static_cast<int>(set);
      EXPECT_NE(SymbolsOf(set).find(marker), std::u32string::npos);
    }
  }
}

TEST_F(SymbolScreen, TheColourDrawnMostIsTheSymbols) {
  ASSERT_TRUE(g.SetScreenMode(kMode9));
  const int x0 = 30 * 8, y0 = 10 * 14;
  g.DrawLine(x0, y0, x0 + 5, y0 + 9, kCyan, LineStyle::kSolid, LineShape::FilledBox);    // a cyan box, 6 x 10
  g.DrawLine(x0 + 6, y0 + 2, x0 + 7, y0 + 2, kLightGrey, LineStyle::kSolid, LineShape::Line);  // a grey stroke beside it
  for (SymbolSet set : kAllSets) {
    SymbolPicture picture(set, TerminalColours::Sixteen);
    picture.Convert(model, cells);
    EXPECT_EQ(cells[10][30].fg, 6) << static_cast<int>(set);
  }
}

// The plots as the program draws them: every cell with ink shows a symbol, every cell
// without shows a blank, in every set.
TEST(SymbolPlots, EveryInkedCellShowsASymbol) {
  for (const std::string key : {"W", "D"}) {
    for (bool mode9 : {true, false}) {
      const ScreenModel model = testing::DemoPlotScreen(key, mode9);
      ASSERT_NE(model.mode, kText) << key;
      for (SymbolSet set : kAllSets) {
        SymbolPicture picture(set, TerminalColours::Sixteen);
        TerminalCells cells;
        picture.Convert(model, cells);
        const int h = model.CellHeightPx();
        int inked = 0;
        for (int row = 0; row < kRows; ++row) {
          for (int col = 0; col < kCols; ++col) {
            if (model.grid[row][col].text) continue;
            bool ink = false;
            for (int y = row * h; y < (row + 1) * h && !ink; ++y) {
              for (int x = col * 8; x < col * 8 + 8 && !ink; ++x) ink = model.Pixel(x, y) != 0;
            }
            inked += ink;
            EXPECT_EQ(cells[row][col].ch != U' ', ink)
                << key << (mode9 ? " mode 9" : " mode 2") << " set " << static_cast<int>(set) << " row " << row + 1
                << " column " << col + 1;
          }
        }
        EXPECT_GT(inked, 300) << key;
      }
    }
  }
}

TEST_F(SymbolScreen, EightColoursAreThePlainAnsiColours) {
  Enter(kMode9);
  SymbolPicture picture(SymbolSet::Sextants, TerminalColours::Eight);
  picture.Convert(model, cells);
  EXPECT_EQ(cells[1][0].fg, 1) << "light red text in plain red";
  for (const auto& row : cells) {
    for (const TerminalCell& cell : row) {
      EXPECT_LT(cell.fg, 8);
      EXPECT_LT(cell.bg, 8);
    }
  }
  EXPECT_TRUE(cells[3][12].fg == 6 || cells[3][12].bg == 6) << "the frame in cyan";
}

TEST_F(SymbolScreen, ASecondConversionOfAChangedScreenFollowsTheChange) {
  Enter(kMode9);
  SymbolPicture picture(SymbolSet::Sextants, TerminalColours::Sixteen);
  picture.Convert(model, cells);
  const TerminalCells before = cells;
  g.DrawLine(8 * 40, 12 * h, 8 * 41 - 1, 13 * h - 1, kLightRed, LineStyle::kSolid, LineShape::FilledBox);  // cell (13, 41) filled light red
  picture.Convert(model, cells);
  EXPECT_EQ(cells[12][40].bg == 9 || cells[12][40].fg == 9, true);
  cells[12][40] = before[12][40];
  EXPECT_EQ(cells, before) << "nothing else changed";
}

TEST(FitPicture, TheLargest43PictureOfWholeCellsCentredAboveTheLastRow) {
  struct Case {
    int cols, rows, cw, ch;
    ImagePlace want;
  };
  const Case cases[] = {
      // 80 x 25 cells of 6 x 13: 480 x 312 above the last row; 4:3 is 416 x 312.
      {80, 25, 6, 13, {5, 0, 69, 24, 6, 13}},
      // 80 x 25 cells of 10 x 20: 800 x 480 -> 640 x 480.
      {80, 25, 10, 20, {8, 0, 64, 24, 10, 20}},
      // A wide window: 200 x 50 cells of 8 x 16 -> 1045 x 784 within 1600 x 784.
      {200, 50, 8, 16, {35, 0, 130, 49, 8, 16}},
      // A tall one: 80 x 60 cells of 8 x 16 -> 640 x 480 within 640 x 944.
      {80, 60, 8, 16, {0, 14, 80, 30, 8, 16}},
      {80, 1, 8, 16, {}},
      {80, 25, 0, 16, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.cols, c.rows, c.cw, c.ch), c.want) << c.cols << "x" << c.rows << " of " << c.cw << "x" << c.ch;
  }
}

TEST(PixelPicture, SixelsOfTheScreenScaledToThePlace) {
  HeadlessBackend backend;
  ScreenModel model;
  GraphicsScreen g{model, backend};
  ASSERT_TRUE(g.SetScreenMode(ScreenMode::Graphics640x350));
  g.DrawLine(0, 0, 639, 349, kCyan, LineStyle::kSolid, LineShape::FilledBox);
  PixelPicture picture(ImageProtocol::Sixel);
  const std::string out = picture.Encode(model, FitPicture(80, 25, 6, 13));
  ASSERT_GT(out.size(), 100u);
  EXPECT_EQ(out.substr(0, 2), "\x1bP") << "a device control string";
  EXPECT_NE(out.find('q'), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
  // A colour register holds cyan: 00AAAA as percentages.
  EXPECT_NE(out.find(";2;0;66;66"), std::string::npos) << out.substr(0, 200);
}

}  // namespace
}  // namespace velmorance
