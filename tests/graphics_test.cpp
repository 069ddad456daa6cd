/*
 * Drives a GraphicsScreen over a headless backend and compares the pixels, text grid, cursor,
 * colours and version of its ScreenModel with values worked out by hand or by a plain reference
 * calculation. A test normally enters a screen mode, sets a viewport, may set a world window,
 * draws, and then reads the model back. Entering the current mode again leaves the picture, so
 * loops that redraw in one mode clear it themselves. Parameterised fixtures repeat the panel,
 * colour and circle checks with the numbers for the 350-line and the 200-line mode.
 */
#include "screen/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/font.h"
#include "screen/headless.h"
#include "support/screen_rows.h"
#include "support/screen_values.h"

namespace velmorance {
namespace {

using testing::kMode2;
using testing::kMode9;
using testing::kText;


constexpr float kVerticalScale = 0.5714286f;  // mode 2: 200 / 350 lines

// The plots scale their 350-line y coordinates by VerticalScale, rounded half to even.
int Scaled(int y, ScreenMode mode) {
  // Row 202 gives 202 * 0.5714286 = 115.43, so 115 in mode 2, and row 6 gives 3.43, so 3.
  // nearbyint follows the current rounding mode, which is half to even by default.
  return mode == kMode9 ? y : static_cast<int>(std::nearbyint(static_cast<float>(y) * kVerticalScale));
}

// The test cases share nothing: googletest builds a new fixture for each one, so it starts with a
// fresh model that has had no mode set.
class GraphicsTest : public ::testing::Test {
 protected:
  // A failed ASSERT here returns from Enter alone; the calling test records the failure and runs
  // on.
  void Enter(ScreenMode mode) { ASSERT_TRUE(g.SetScreenMode(mode)); }
  uint8_t Px(int x, int y) const { return model.Pixel(x, y); }
  // Counts over the whole screen, not just the viewport, so an expected total also proves that
  // nothing was lit elsewhere.
  int CountNonZero() const {
    int n = 0;
    for (uint8_t p : model.pixels) n += p != 0;
    return n;
  }

  HeadlessBackend backend;
  ScreenModel model;
  // Must stay below model and backend: members are constructed in the order of their declaration,
  // and the screen is built on both.
  GraphicsScreen g{model, backend};
};

// ---- The price panel frame -------------------------------------------------------------

struct PanelCase {
  ScreenMode mode;
  int top, bottom;    // the viewport rows the plot passes in that mode
  // Mode 2 holds lit pixels as 15 whatever the colour asked for, mode 9 holds the colour number.
  uint8_t stored;     // colour 3 as the framebuffer holds it
};
// googletest finds PrintTo by the namespace of its argument, so it has to stay in the same
// namespace as PanelCase.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.mode << " rows " << c.top << ".." << c.bottom; }

// WithParamInterface adds the parameter to a fixture that is not itself parameterised, so the
// helpers of GraphicsTest stay usable.
class PanelFrameTest : public GraphicsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelFrameTest, FrameRunsOnePixelOutsideTheViewport) {
  const PanelCase& c = GetParam();
  Enter(c.mode);
  // Ties the literal rows in the case table to the scaling rule, so a change to one without the
  // other fails here and not as a puzzling pixel difference.
  ASSERT_EQ(Scaled(6, c.mode), c.top);
  ASSERT_EQ(Scaled(202, c.mode), c.bottom);
  g.SetViewport(58, c.top, 526, c.bottom, std::nullopt, kCyan);

  EXPECT_TRUE(g.ViewportSet());
  EXPECT_EQ(g.viewport().left, 58);
  EXPECT_EQ(g.viewport().top, c.top);
  EXPECT_EQ(g.viewport().right, 526);
  EXPECT_EQ(g.viewport().bottom, c.bottom);

  for (int y = 0; y < model.height_px; ++y) {
    for (int x = 0; x < model.width_px; ++x) {
      // Columns 57 and 527 stand one pixel outside 58..526. Both this run and the row below
      // include the corners, so the frame has to be closed there.
      const bool on_frame_column = (x == 57 || x == 527) && y >= c.top - 1 && y <= c.bottom + 1;
      const bool on_frame_row = (y == c.top - 1 || y == c.bottom + 1) && x >= 57 && x <= 527;
      const uint8_t want = (on_frame_column || on_frame_row) ? c.stored : 0;
      // Comparing each pixel of the screen also shows that the inside stays 0 when no fill is
      // given.
      ASSERT_EQ(Px(x, y), want) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelFrameTest,
                         ::testing::Values(PanelCase{kMode9, 6, 202, 3}, PanelCase{kMode2, 3, 115, 15}));

TEST_F(GraphicsTest, BorderIsClippedToTheScreenOnly) {
  Enter(kMode9);
  g.SetViewport(0, 0, 639, 349, std::nullopt, kCyan);  // the frame lies wholly off the screen
  // The frame would run on columns -1 and 640 and rows -1 and 350, none of which exist.
  EXPECT_EQ(CountNonZero(), 0);
  g.SetViewport(100, 100, 0, 0, std::nullopt, kCyan);  // corners in either order; frame only right and below
  EXPECT_EQ(g.viewport().left, 0);
  EXPECT_EQ(g.viewport().bottom, 100);
  // Column 101 has rows 0..100, row 101 has columns 0..100, and the corner (101, 101) adds one:
  // 203 pixels. The left and top sides would be at -1 and are cut off.
  EXPECT_EQ(CountNonZero(), 101 + 101 + 1);
  EXPECT_EQ(Px(101, 0), 3);
  EXPECT_EQ(Px(0, 101), 3);
  EXPECT_EQ(Px(101, 101), 3);
}

TEST_F(GraphicsTest, FillPaintsTheViewportEdgeToEdge) {
  Enter(kMode9);
  g.SetViewport(10, 20, 30, 40, kLightRed, std::nullopt);
  // Both edges belong to the viewport: 10..30 and 20..40 are 21 pixels each way, not 20.
  EXPECT_EQ(CountNonZero(), 21 * 21);
  EXPECT_EQ(Px(10, 20), 12);
  EXPECT_EQ(Px(30, 40), 12);
}

// ---- World window mapping --------------------------------------------------------------

TEST_F(GraphicsTest, PriceWindowCornersLandOnTheViewportCorners) {
  // World y grows upwards while pixel rows grow downwards, so the larger value, 1400, must land on
  // the top row.
  const float window_bottom = 1000, top_label = 1400;
  for (ScreenMode mode : {kMode9, kMode2}) {
    SCOPED_TRACE(mode);
    Enter(mode);
    const int top = Scaled(6, mode), bottom = Scaled(202, mode);
    g.SetViewport(58, top, 526, bottom, std::nullopt, kCyan);
    g.SetWorldWindow(1, window_bottom, 53, top_label);
    EXPECT_EQ(g.WorldToPixel(1, top_label), std::make_pair(58, top));
    EXPECT_EQ(g.WorldToPixel(53, window_bottom), std::make_pair(526, bottom));
    // 526 - 58 = 468 pixels over 53 - 1 = 52 world units. The scale divides the distance between
    // the edge pixels, not the count of 469 pixels.
    EXPECT_DOUBLE_EQ(g.XScale(), 9.0);  // one week is nine pixels
    EXPECT_EQ(g.WorldToPixel(2, top_label).first, 67);

    // The corners may come in any order.
    g.SetWorldWindow(53, top_label, 1, window_bottom);
    // The smaller x still goes left and the larger y still goes to the top; swapped corners do not
    // mirror the picture.
    EXPECT_EQ(g.WorldToPixel(1, top_label), std::make_pair(58, top));
    EXPECT_EQ(g.WorldToPixel(53, window_bottom), std::make_pair(526, bottom));
  }
}

TEST_F(GraphicsTest, SixtyDayPanelSlotIsEightPixels) {
  Enter(kMode9);
  g.SetViewport(56, 6, 536, 202, std::nullopt, kCyan);
  g.SetWorldWindow(1, 0, 61, 100);
  // 536 - 56 = 480 pixels over 60 units. The window ends at 61 so that slot 60 also has its full
  // width.
  EXPECT_DOUBLE_EQ(g.XScale(), 8.0);
  EXPECT_EQ(g.WorldToPixel(1, 100).first, 56);
  EXPECT_EQ(g.WorldToPixel(2, 100).first, 64);
  EXPECT_EQ(g.WorldToPixel(61, 0), std::make_pair(536, 202));
}

TEST_F(GraphicsTest, MappingRoundsHalvesToEven) {
  Enter(kMode9);
  g.SetViewport(100, 100, 110, 110, std::nullopt, std::nullopt);
  g.SetWorldWindow(0, 0, 20, 20);  // half a pixel per world unit
  // World 1 is 0.5 pixels from the edge and goes to 0, 3 is 1.5 and goes to 2, 5 is 2.5 and goes
  // to 2 as well. Rounding halves up would give 101, 102, 103 and fail.
  const struct { float world; int px; } cases[] = {{1, 100}, {3, 102}, {5, 102}, {7, 104}, {9, 104}};
  for (const auto& c : cases) {
    EXPECT_EQ(g.WorldToPixel(c.world, 20).first, c.px) << c.world;
    // 20 - world lies that many units below the top edge, so the rows must round exactly as the
    // columns do.
    EXPECT_EQ(g.WorldToPixel(0, 20 - c.world).second, c.px) << c.world;
  }
}

TEST_F(GraphicsTest, WindowFollowsTheViewport) {
  Enter(kMode9);
  g.SetViewport(58, 230, 526, 272, std::nullopt, kCyan);
  // The window is stored in world units; its mapping to pixels has to be worked out again whenever
  // the viewport changes, as the next steps check.
  g.SetWorldWindow(1, 0, 53, 10000);
  EXPECT_EQ(g.WorldToPixel(1, 0), std::make_pair(58, 272));
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);  // the window stays, mapped onto the new viewport
  EXPECT_EQ(g.WorldToPixel(1, 0), std::make_pair(58, 202));
  // 202 - 6 = 196 rows for 10000 units; the old viewport had only 42 rows.
  EXPECT_DOUBLE_EQ(g.YScale(), 196.0 / 10000.0);
  g.ResetViewport();  // and onto the whole screen after a reset
  EXPECT_FALSE(g.ViewportSet());
  // With no viewport the window spans pixels 0..639 across and starts at row 0, so its top right
  // corner is (639, 0).
  EXPECT_EQ(g.WorldToPixel(53, 10000), std::make_pair(639, 0));
  EXPECT_DOUBLE_EQ(g.XScale(), 639.0 / 52.0);
}

// ---- Clipping ----------------------------------------------------------------------------

TEST_F(GraphicsTest, NothingIsDrawnOutsideThePanel) {
  Enter(kMode9);
  const float window_bottom = 1000, top_label = 1400;
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
  g.SetWorldWindow(1, window_bottom, 53, top_label);
  // Taken after the frame is drawn, so the frame counts as outside and must survive the drawing
  // that follows.
  const std::vector<uint8_t> framed = model.pixels;
  auto outside_unchanged = [&] {
    for (int y = 0; y < model.height_px; ++y)
      for (int x = 0; x < model.width_px; ++x)
        if (x < 58 || x > 526 || y < 6 || y > 202)
          if (Px(x, y) != framed[static_cast<size_t>(y) * 640 + x]) return false;
    return true;
  };

  // A marker just above TopLabel is cut at the panel's top row.
  g.DrawCircle(10.3f, top_label + 5, 0.4f, kLightRed);
  EXPECT_TRUE(outside_unchanged());
  int on_top_row = 0;
  for (int x = 58; x <= 526; ++x) on_top_row += Px(x, 6) == 12;
  EXPECT_GT(on_top_row, 0);

  // One far above or below is not drawn at all.
  const std::vector<uint8_t> before = model.pixels;
  // 500 units are 245 rows, far more than the marker's radius, so neither circle can touch the
  // panel.
  g.DrawCircle(20.3f, top_label + 500, 0.4f, kLightRed);
  g.DrawCircle(20.3f, window_bottom - 500, 0.4f, kLightRed);
  EXPECT_EQ(model.pixels, before);

  // Lines and boxes reaching far past every edge.
  g.DrawLine(-100, 0, 200, 5000, kCyan, LineStyle::kSolid, LineShape::Line);
  // 1e30 is far beyond the range of an int, so the ends of the line must be brought into range
  // before they become pixel numbers.
  g.DrawLine(-1e30f, 1e30f, 1e30f, -1e30f, kLightGrey, LineStyle::kSolid, LineShape::Line);
  g.DrawLine(40, -1e6f, 60, 1e6f, kLightGrey, LineStyle::kSolid, LineShape::BoxOutline);
  EXPECT_TRUE(outside_unchanged());
  // The box covers the whole panel, which turns each panel pixel to 3 whatever the earlier shapes
  // left there, and shows that clipping loses no edge row or column.
  g.DrawLine(-1e6f, -1e6f, 1e6f, 1e6f, kCyan, LineStyle::kSolid, LineShape::FilledBox);
  EXPECT_TRUE(outside_unchanged());
  for (int y = 6; y <= 202; ++y)
    for (int x = 58; x <= 526; ++x) ASSERT_EQ(Px(x, y), 3) << x << "," << y;
}

// A clipped line keeps exactly the pixels the whole line has inside the clip.
TEST_F(GraphicsTest, ClippedLineMatchesTheWholeLine) {
  // Two of the lines come in both directions, since stepping from the other end may round ties to
  // other pixels. The line from (-5000, -5050) follows y = x - 50, so it crosses the clip from
  // (100, 50) to (150, 100).
  Enter(kMode9);
  const struct { int x1, y1, x2, y2; } lines[] = {
      {50, 30, 400, 140}, {400, 140, 50, 30}, {150, -300, 160, 600}, {260, 0, 0, 260},
      {10, 75, 630, 76}, {150, 10, 150, 340}, {-5000, -5050, 6000, 5950}, {6000, 5950, -5000, -5050},
  };
  const int left = 100, top = 50, right = 200, bottom = 100;
  for (const auto& l : lines) {
    SCOPED_TRACE(::testing::Message() << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2);
    g.ClearAll();
    g.ResetViewport();
    // The reference picture: the line is drawn with no viewport, so only the screen edges cut it.
    g.DrawLine(l.x1, l.y1, l.x2, l.y2, kLightGrey, LineStyle::kSolid, LineShape::Line);
    const std::vector<uint8_t> whole = model.pixels;
    g.ClearAll();
    g.SetViewport(left, top, right, bottom, std::nullopt, std::nullopt);
    // Without a world window, coordinates count from the viewport's top-left pixel.
    g.DrawLine(l.x1 - left, l.y1 - top, l.x2 - left, l.y2 - top, kLightGrey, LineStyle::kSolid, LineShape::Line);
    // Counts lit pixels inside the clip. Without it, two blank pictures would agree and the
    // comparison would prove nothing.
    int inside = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool in = x >= left && x <= right && y >= top && y <= bottom;
        const uint8_t want = in ? whole[static_cast<size_t>(y) * 640 + x] : 0;
        ASSERT_EQ(Px(x, y), want) << x << "," << y;
        inside += in && want;
      }
    }
    EXPECT_GT(inside, 0);
  }
}

// ---- Lines and boxes ---------------------------------------------------------------------

TEST_F(GraphicsTest, LineHasOnePixelPerStepAndBothEnds) {
  Enter(kMode9);
  g.DrawLine(10, 20, 30, 27, kLightGrey, LineStyle::kSolid, LineShape::Line);
  // The line moves 20 columns and 7 rows; the longer distance sets the pixel count, 20 steps plus
  // the starting pixel.
  EXPECT_EQ(CountNonZero(), 21);
  EXPECT_EQ(Px(10, 20), 7);
  EXPECT_EQ(Px(30, 27), 7);
  for (int x = 10; x <= 30; ++x) {
    int n = 0;
    for (int y = 0; y < 350; ++y) {
      if (Px(x, y)) {
        ++n;
        // The chosen row may be at most half a pixel from the exact line, which drops 7 rows in 20
        // columns.
        EXPECT_LE(std::abs((y - 20) - (x - 10) * 7.0 / 20.0), 0.5) << x;
      }
    }
    EXPECT_EQ(n, 1) << x;
  }
}

TEST_F(GraphicsTest, StylePatternRepeatsEverySixteenPixels) {
  Enter(kMode9);
  g.DrawLine(0, 0, 31, 0, kLightGrey, LineStyle{0xF0F0}, LineShape::Line);
  // 0xF0F0 is four set bits, four clear, twice over, taken from the highest bit. Pixels 0..3 are
  // lit and 4..7 dark; 32 pixels run through the pattern twice.
  for (int x = 0; x < 32; ++x) EXPECT_EQ(Px(x, 0), (x / 4) % 2 == 0 ? 7 : 0) << x;
}

TEST_F(GraphicsTest, BoxIsTheSameForEitherPairOfCorners) {
  const struct { float x1, y1, x2, y2; } orders[] = {
      {2, 10, 5, 40}, {5, 40, 2, 10}, {2, 40, 5, 10}, {5, 10, 2, 40}};
  for (LineShape shape : {LineShape::BoxOutline, LineShape::FilledBox}) {
    SCOPED_TRACE(static_cast<int>(shape));
    std::vector<uint8_t> first;
    for (const auto& o : orders) {
      Enter(kMode9);
      // Entering mode 9 again keeps the old picture, so from the second order on the previous box
      // has to be cleared here, or a missing side would go unnoticed.
      g.ClearAll();
      g.SetViewport(58, 6, 526, 202, std::nullopt, std::nullopt);
      // 196 world units on 196 rows make one unit one pixel in y; x has 9 pixels a unit. So x 2
      // and 5 become 67 and 94, and y 10 and 40 become 192 and 162.
      g.SetWorldWindow(1, 0, 53, 196);
      g.DrawLine(o.x1, o.y1, o.x2, o.y2, kCyan, LineStyle::kSolid, shape);
      if (first.empty()) first = model.pixels;
      EXPECT_EQ(model.pixels, first);
    }
    // Corners (67, 192)-(94, 162), edges included.
    const int w = 94 - 67 + 1, h = 192 - 162 + 1;
    int n = 0;
    for (uint8_t p : first) n += p == 3;
    // 28 by 31 pixels: 868 when filled, and 2 * 28 + 2 * 31 - 4 = 114 for the outline, where the
    // four corners would otherwise be counted twice.
    EXPECT_EQ(n, shape == LineShape::FilledBox ? w * h : 2 * w + 2 * h - 4);
    EXPECT_EQ(first[192 * 640 + 67], 3);
    EXPECT_EQ(first[162 * 640 + 94], 3);
  }
}

// An outline is its four sides drawn as lines, wherever the viewport cuts it.
TEST_F(GraphicsTest, BoxOutlineIsItsFourSidesAsLinesWhereverTheViewportCutsIt) {
  // The window is x 1..53 and y 0..196. The boxes lie inside it, cross one or more of its edges,
  // surround it so that no side enters the panel, or shrink to the single point (3, 3).
  const struct { float x1, y1, x2, y2; } boxes[] = {
      {2, 10, 5, 40}, {-3, 10, 5, 40}, {2, -20, 60, 40}, {50, 150, 70, 250}, {-9, -9, 90, 300}, {3, 3, 3, 3}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(::testing::Message() << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2);
    std::vector<uint8_t> pictures[2];
    for (int way = 0; way < 2; ++way) {
      Enter(kMode9);
      g.ClearAll();
      g.SetViewport(58, 6, 526, 202, std::nullopt, std::nullopt);
      g.SetWorldWindow(1, 0, 53, 196);
      if (way == 0) {
        g.DrawLine(b.x1, b.y1, b.x2, b.y2, kCyan, LineStyle::kSolid, LineShape::BoxOutline);
      } else {
        // The four lines run round the box, each starting where the last one ended, so the corners
        // are drawn by both neighbours as well.
        g.DrawLine(b.x1, b.y1, b.x2, b.y1, kCyan, LineStyle::kSolid, LineShape::Line);
        g.DrawLine(b.x2, b.y1, b.x2, b.y2, kCyan, LineStyle::kSolid, LineShape::Line);
        g.DrawLine(b.x2, b.y2, b.x1, b.y2, kCyan, LineStyle::kSolid, LineShape::Line);
        g.DrawLine(b.x1, b.y2, b.x1, b.y1, kCyan, LineStyle::kSolid, LineShape::Line);
      }
      pictures[way] = model.pixels;
    }
    EXPECT_EQ(pictures[0], pictures[1]);
  }
}

// ---- Colours -----------------------------------------------------------------------------

struct ColourCase {
  ScreenMode mode;
  // The value handed to the drawing call; -1 asks for the screen's current foreground.
  int colour;
  uint8_t stored;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.mode << " colour " << c.colour; }

class ColourTest : public GraphicsTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, DrawnColourFollowsTheMode) {
  const ColourCase& c = GetParam();
  Enter(c.mode);
  if (c.mode == kMode9) model.fg = kLightGrey;  // the program sets 7 on 0 after the switch
  // Both ends are the same point, which must still light one pixel.
  g.DrawLine(5, 5, 5, 5, Colour{c.colour}, LineStyle::kSolid, LineShape::Line);
  g.DrawCircle(100, 100, 4, Colour{c.colour});
  EXPECT_EQ(Px(5, 5), c.stored);
  // With no world window the radius is in pixels, so the rightmost pixel of the circle is at 100 +
  // 4.
  EXPECT_EQ(Px(104, 100), c.stored);
  // The line and circle above are given -1 as it stands and look the foreground up themselves; for
  // a cell the test passes model.fg. Column 10 starts at pixel (10 - 1) * 8 = 72.
  g.DrawCell(10, 10, 0xDB, c.colour == -1 ? model.fg : Colour{c.colour}, kBlack);  // the full block
  EXPECT_EQ(Px(72, 9 * model.CellHeightPx()), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ColourTest,
    ::testing::Values(ColourCase{kMode2, 3, 15}, ColourCase{kMode2, 12, 15}, ColourCase{kMode2, 1, 15},
                      ColourCase{kMode2, -1, 15},  // the default foreground 1 draws white
                      ColourCase{kMode9, 3, 3}, ColourCase{kMode9, 12, 12}, ColourCase{kMode9, 15, 15},
                      ColourCase{kMode9, 16, 15}, ColourCase{kMode9, 200, 15}, ColourCase{kMode9, -1, 7}));

TEST_F(GraphicsTest, ColourAllowedOnlyUpToTheHighestAttributeInMode9) {
  Enter(kMode9);
  EXPECT_TRUE(g.ColourAllowed(kBlack));
  EXPECT_TRUE(g.ColourAllowed(Colour{15}));
  // Being not allowed does not mean that drawing fails: ColourTest draws with 16 in mode 9 and
  // gets 15. The call is a question, not a check made while drawing.
  EXPECT_FALSE(g.ColourAllowed(Colour{16}));
  EXPECT_FALSE(g.ColourAllowed(Colour::kForeground));
  Enter(kMode2);
  EXPECT_TRUE(g.ColourAllowed(Colour{1}));
  EXPECT_TRUE(g.ColourAllowed(Colour{16}));
}

// ---- Circles -----------------------------------------------------------------------------

struct CircleCase {
  ScreenMode mode;
  int left, right;  // the price panel across
  float x_max;      // world x from 1
  // Expected radii in pixels. A radius of 0.4 is 3.6 pixels at 9 pixels a unit, so rx is 4, and
  // 3.2 at 8 pixels a unit, so rx is 3. ry is smaller, because a circle takes fewer rows than
  // columns in both modes.
  int rx, ry;
};
void PrintTo(const CircleCase& c, std::ostream* os) {
  *os << c.mode << " x " << c.left << ".." << c.right << " world 1.." << c.x_max;
}

class CircleTest : public GraphicsTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, MarkerRadiiAndClosedOutline) {
  const CircleCase& c = GetParam();
  Enter(c.mode);
  g.SetViewport(c.left, Scaled(6, c.mode), c.right, Scaled(202, c.mode), std::nullopt, std::nullopt);
  g.SetWorldWindow(1, 1000, c.x_max, 1400);
  g.DrawCircle(10.3f, 1200, 0.4f, kLightRed);
  // The centre is taken from the screen's own mapping, so the radii below are measured from the
  // rounded pixel and not from the exact world position.
  const auto [cx, cy] = g.WorldToPixel(10.3f, 1200);

  // Start values beyond any real pixel, so the first lit pixel replaces all four.
  int min_x = 1 << 20, max_x = -1, min_y = 1 << 20, max_y = -1;
  for (int y = 0; y < model.height_px; ++y)
    for (int x = 0; x < model.width_px; ++x)
      if (Px(x, y)) {
        EXPECT_EQ(Px(x, y), c.mode == kMode9 ? 12 : 15);
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
  EXPECT_EQ(cx - min_x, c.rx);
  EXPECT_EQ(max_x - cx, c.rx);
  EXPECT_EQ(cy - min_y, c.ry);
  EXPECT_EQ(max_y - cy, c.ry);

  // Closed and not filled: the inside, flooded from the centre, stays inside the figure.
  ASSERT_EQ(Px(cx, cy), 0);
  // Flood fill in four directions. A diagonal step in the outline therefore counts as closed,
  // which it would not if the fill could also move diagonally.
  std::set<std::pair<int, int>> seen{{cx, cy}};
  std::vector<std::pair<int, int>> todo{{cx, cy}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    // Stops at the first pixel that reaches the figure's bounding box, which also keeps the
    // neighbours looked up below inside the screen.
    ASSERT_TRUE(x > min_x && x < max_x && y > min_y && y < max_y) << "leak at " << x << "," << y;
    for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
      if (!Px(nx, ny) && seen.insert({nx, ny}).second) todo.push_back({nx, ny});
  }
}

INSTANTIATE_TEST_SUITE_P(Markers, CircleTest,
                         ::testing::Values(CircleCase{kMode9, 58, 526, 53, 4, 3}, CircleCase{kMode9, 56, 536, 61, 3, 2},
                                           CircleCase{kMode2, 58, 526, 53, 4, 2}, CircleCase{kMode2, 56, 536, 61, 3, 1}));

// Wherever the centre stands in its cell, a circle takes the text of exactly the cells it
// lights, and a blank written there afterwards clears them again.
TEST_F(GraphicsTest, CircleTakesTheTextOfExactlyTheCellsItLights) {
  // Moves the centre through each position it can have within a cell, 8 across and 14 or 8 down,
  // because the set of cells touched changes with that position. Radius 13 is wider than a cell
  // and so spans several.
  for (const ScreenMode mode : {kMode9, kMode2}) {
    Enter(mode);
    const int h = model.CellHeightPx();
    for (const int radius : {4, 13}) {
      for (int phase_y = 0; phase_y < h; ++phase_y) {
        for (int phase_x = 0; phase_x < 8; ++phase_x) {
          SCOPED_TRACE(::testing::Message() << mode << " radius " << radius << " at " << phase_x << ","
                                            << phase_y);
          g.ClearAll();
          // Marks each cell as holding text, so that a mark the circle removes can be told from
          // one that was never set.
          for (auto& row : model.grid)
            for (Cell& cell : row) cell.text = true;
          g.DrawCircle(static_cast<float>(200 + phase_x), static_cast<float>(6 * h + phase_y), static_cast<float>(radius), kLightRed);
          for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kCols; ++col) {
              bool lit = false;
              for (int y = row * h; y < (row + 1) * h; ++y)
                for (int x = col * 8; x < col * 8 + 8; ++x) lit = lit || Px(x, y) != 0;
              // An exact match in both directions: a lit cell must lose its text, and a cell the
              // circle only comes near must keep it.
              ASSERT_EQ(model.grid[row][col].text, !lit) << "cell " << row << "," << col;
              // DrawCell counts rows and columns from 1, the grid from 0.
              if (lit) g.DrawCell(row + 1, col + 1, ' ', kLightGrey, kBlack);
            }
          }
          // Blanks went only to cells with lit pixels, so nothing may remain of the circle.
          ASSERT_EQ(CountNonZero(), 0);
        }
      }
    }
  }
}

// ---- Screen modes ------------------------------------------------------------------------

TEST_F(GraphicsTest, SameModeLeavesThePicture) {
  Enter(kMode9);
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
  g.DrawLine(0, 0, 100, 100, kLightRed, LineStyle::kSolid, LineShape::Line);
  // The glyph, cursor and viewport are things a real change of mode resets, so finding them
  // unchanged shows that the second call did nothing to them.
  model.grid[3][4].ch = 'Q';
  model.cursor_row = 7;
  model.fg = kLightGrey;
  const std::vector<uint8_t> picture = model.pixels;
  EXPECT_TRUE(g.SetScreenMode(ScreenMode::Graphics640x350));
  EXPECT_EQ(model.pixels, picture);
  EXPECT_EQ(model.grid[3][4].ch, 'Q');
  EXPECT_EQ(model.cursor_row, 7);
  EXPECT_TRUE(g.ViewportSet());
}

struct ModeCase {
  ScreenMode mode;
  int width, height;
  // Foreground expected after the switch: 1 in mode 2 and 7 in the other two.
  int fg;
};

TEST_F(GraphicsTest, SwitchClearsScreenGridCursorAndViewport) {
  // The order matters: each entry differs from the mode before it, so each is a real switch, and
  // both graphics modes are reached from text and from each other.
  const ModeCase cases[] = {{kMode9, 640, 350, 7}, {kMode2, 640, 200, 1}, {kText, 0, 0, 7}, {kMode2, 640, 200, 1}, {kMode9, 640, 350, 7}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // SetViewport throws in text mode, so the viewport and colour are spoiled only when there is a
    // picture.
    if (g.InGraphicsMode()) {
      g.SetViewport(10, 10, 20, 20, Colour{5}, kCyan);
      model.fg = kCyan;
    }
    model.grid[0][0].ch = 'Z';
    model.cursor_row = 12;
    model.cursor_col = 40;
    const uint64_t version = model.version;
    ASSERT_TRUE(g.SetScreenMode(c.mode));
    EXPECT_EQ(model.mode, c.mode);
    EXPECT_EQ(g.InGraphicsMode(), c.mode != kText);
    EXPECT_EQ(model.width_px, c.width);
    EXPECT_EQ(model.height_px, c.height);
    // Text mode has size 0 by 0, so the pixel buffer must be empty and not merely blank.
    EXPECT_EQ(model.pixels.size(), static_cast<size_t>(c.width) * c.height);
    EXPECT_EQ(CountNonZero(), 0);
    EXPECT_EQ(testing::RowText(model, 1), "");
    EXPECT_EQ(model.cursor_row, 1);
    EXPECT_EQ(model.cursor_col, 1);
    EXPECT_FALSE(g.ViewportSet());
    EXPECT_EQ(model.fg, Colour{c.fg});
    EXPECT_EQ(model.bg, kBlack);
    // A rising version is how a change of the model shows; FailedSwitchLeavesEverything checks the
    // opposite, that a refused switch leaves it alone.
    EXPECT_GT(model.version, version);
  }
}

struct AdapterCase {
  // The modes the backend accepts; the flags beside it are the results expected when mode 9 and
  // then mode 2 are asked for.
  std::set<ScreenMode> modes;
  bool nine, two;
};

TEST_F(GraphicsTest, FailedSwitchLeavesEverything) {
  const AdapterCase cases[] = {{{kText, kMode2, kMode9}, true, true}, {{kText, kMode2}, false, true}, {{kText}, false, false}};
  for (const AdapterCase& c : cases) {
    HeadlessBackend limited({}, c.modes);
    ScreenModel m;
    GraphicsScreen screen(m, limited);
    m.grid[2][2].ch = 'K';
    m.cursor_row = 5;
    const uint64_t version = m.version;
    // A mode the backend cannot show is an ordinary result, reported as false. Only a value that
    // is no mode at all throws, as the table of rejected arguments shows.
    EXPECT_EQ(screen.SetScreenMode(ScreenMode::Graphics640x350), c.nine);
    if (!c.nine) {
      EXPECT_EQ(m.mode, kText);
      EXPECT_EQ(m.grid[2][2].ch, 'K');
      EXPECT_EQ(m.cursor_row, 5);
      EXPECT_EQ(m.version, version);
      // After the refusal the same screen must still be usable, here for trying the lower mode
      // next.
      EXPECT_EQ(screen.SetScreenMode(ScreenMode::Graphics640x200), c.two);
      EXPECT_EQ(m.mode, c.two ? kMode2 : kText);
    }
  }
  // A failure from a graphics mode keeps its picture.
  HeadlessBackend cga({}, {kText, kMode2});
  ScreenModel m;
  GraphicsScreen screen(m, cga);
  ASSERT_TRUE(screen.SetScreenMode(ScreenMode::Graphics640x200));
  screen.SetViewport(10, 10, 20, 20, Colour{1}, Colour{1});
  const std::vector<uint8_t> picture = m.pixels;
  // The check must come before anything is cleared: the old picture and viewport are still needed
  // if the new mode is refused.
  EXPECT_FALSE(screen.SetScreenMode(ScreenMode::Graphics640x350));
  EXPECT_EQ(m.mode, kMode2);
  EXPECT_EQ(m.pixels, picture);
  EXPECT_TRUE(screen.ViewportSet());
}

// ---- Programming errors ------------------------------------------------------------------

struct ErrorCase {
  const char* what;
  ScreenMode mode;
  // The faulty call is kept as a function, so that it runs later on a screen already in the right
  // mode.
  std::function<void(GraphicsScreen&)> call;
};

TEST_F(GraphicsTest, ArgumentsOutsideTheContractAreRejected) {
  const ErrorCase cases[] = {
      {"equal left and right", kMode9, [](GraphicsScreen& s) { s.SetViewport(58, 6, 58, 202, std::nullopt, kCyan); }},
      {"equal top and bottom", kMode9, [](GraphicsScreen& s) { s.SetViewport(58, 6, 526, 6, std::nullopt, kCyan); }},
      {"right beyond the screen", kMode9, [](GraphicsScreen& s) { s.SetViewport(58, 6, 640, 202, std::nullopt, kCyan); }},
      {"bottom beyond mode 9", kMode9, [](GraphicsScreen& s) { s.SetViewport(58, 6, 526, 350, std::nullopt, kCyan); }},
      {"bottom beyond mode 2", kMode2, [](GraphicsScreen& s) { s.SetViewport(58, 3, 526, 200, std::nullopt, kCyan); }},
      {"negative corner", kMode9, [](GraphicsScreen& s) { s.SetViewport(-1, 6, 526, 202, std::nullopt, kCyan); }},
      {"fill below -1", kMode9, [](GraphicsScreen& s) { s.SetViewport(58, 6, 526, 202, Colour{-2}, kCyan); }},
      {"viewport in mode 0", kText, [](GraphicsScreen& s) { s.SetViewport(58, 6, 526, 202, std::nullopt, kCyan); }},
      {"reset in mode 0", kText, [](GraphicsScreen& s) { s.ResetViewport(); }},
      {"window x1 = x2", kMode9, [](GraphicsScreen& s) { s.SetWorldWindow(1, 0, 1, 100); }},
      {"window y1 = y2", kMode9, [](GraphicsScreen& s) { s.SetWorldWindow(1, 100, 53, 100); }},
      {"no such shape", kMode9, [](GraphicsScreen& s) { s.DrawLine(1, 1, 5, 5, kCyan, LineStyle::kSolid, static_cast<LineShape>(3)); }},
      {"line colour below -1", kMode9, [](GraphicsScreen& s) { s.DrawLine(1, 1, 5, 5, Colour{-2}, LineStyle::kSolid, LineShape::Line); }},
      {"line in mode 0", kText, [](GraphicsScreen& s) { s.DrawLine(1, 1, 5, 5, kCyan, LineStyle::kSolid, LineShape::Line); }},
      {"negative radius", kMode9, [](GraphicsScreen& s) { s.DrawCircle(50, 50, -0.1f, kLightRed); }},
      {"radius above 32767 px", kMode9, [](GraphicsScreen& s) { s.DrawCircle(50, 50, 32768, kLightRed); }},
      {"circle colour below -1", kMode9, [](GraphicsScreen& s) { s.DrawCircle(50, 50, 3, Colour{-2}); }},
      {"circle in mode 0", kText, [](GraphicsScreen& s) { s.DrawCircle(50, 50, 3, kLightRed); }},
      {"no such mode", kMode9, [](GraphicsScreen& s) { s.SetScreenMode(static_cast<ScreenMode>(1)); }},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own backend, model and screen, so a viewport or picture left by one
    // cannot affect the next.
    HeadlessBackend b;
    ScreenModel m;
    GraphicsScreen s(m, b);
    ASSERT_TRUE(s.SetScreenMode(c.mode));
    const std::vector<uint8_t> before = m.pixels;
    const ScreenMode mode = m.mode;
    EXPECT_THROW(c.call(s), GraphicsError);
    // Arguments are checked before the first pixel is written, so a rejected call leaves no
    // half-drawn frame or shape, and below no viewport either.
    EXPECT_EQ(m.pixels, before);
    EXPECT_EQ(m.mode, mode);
    EXPECT_FALSE(s.ViewportSet());
  }
}

TEST_F(GraphicsTest, LimitsThemselvesAreAccepted) {
  Enter(kMode9);
  // The largest corners allowed, one less than the 640 and 350 that the cases above reject.
  EXPECT_NO_THROW(g.SetViewport(0, 0, 639, 349, std::nullopt, kCyan));
  EXPECT_NO_THROW(g.DrawCircle(320, 175, 32767, kLightRed));  // no window: the radius is in pixels
  EXPECT_NO_THROW(g.DrawCircle(320, 175, 0, kLightRed));      // a single pixel
  EXPECT_EQ(Px(320, 175), 12);
}

// ---- Text cells, clearing, scrolling -----------------------------------------------------

TEST_F(GraphicsTest, CellReplacesItsWholeBox) {
  for (ScreenMode mode : {kMode9, kMode2}) {
    SCOPED_TRACE(mode);
    Enter(mode);
    const int h = model.CellHeightPx();
    g.SetViewport(0, 0, 639, model.height_px - 1, kCyan, std::nullopt);  // paint everything first
    // The last cell, row 25 and column 80, so its box ends exactly at the last pixel of the
    // screen: x 632..639, and y from 336 in mode 9 or 192 in mode 2.
    g.DrawCell(kRows, kCols, 'A', kLightGrey, kBlack);
    for (int r = 0; r < h; ++r) {
      const uint8_t bits = mode == kMode9 ? kFont8x14[uint8_t{'A'}][r] : kFont8x8[uint8_t{'A'}][r];
      for (int b = 0; b < 8; ++b) {
        // The highest bit is the leftmost pixel. Clear bits must be written as background too, or
        // the paint under the cell would show through.
        const uint8_t want = (bits & (0x80 >> b)) ? (mode == kMode9 ? 7 : 15) : 0;
        ASSERT_EQ(Px(632 + b, (kRows - 1) * h + r), want) << r << "," << b;
      }
    }
    EXPECT_EQ(Px(631, (kRows - 1) * h), mode == kMode9 ? 3 : 15);  // the neighbour is untouched
    g.DrawCell(1, 1, ' ', kLightGrey, kBlack);  // a blank erases the picture under it
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(Px(x, y), 0);
    // Cells run from 1 to 25 and from 1 to 80; one past either limit throws in a graphics mode.
    EXPECT_THROW(g.DrawCell(26, 1, 'A', kLightGrey, kBlack), GraphicsError);
    EXPECT_THROW(g.DrawCell(1, 81, 'A', kLightGrey, kBlack), GraphicsError);
    Enter(kText);
  }
}

// Every glyph of both fonts, in several colour pairs, at cells across the screen: each
// pixel is the font's bit in the foreground or background, and nothing around the cell moves.
TEST_F(GraphicsTest, EveryGlyphInEveryCellPixelForPixel) {
  // Besides ordinary pairs: both colours equal, black on a colour, and {200, -1}, where the
  // foreground is above the highest colour and the background below 0.
  struct Colours { int fg, bg; } pairs[] = {{7, 0}, {12, 3}, {15, 15}, {0, 9}, {200, -1}};
  for (ScreenMode mode : {kMode9, kMode2}) {
    SCOPED_TRACE(mode);
    Enter(mode);
    const int h = model.CellHeightPx();
    // Reference for what the framebuffer should hold: 0 or less gives 0, mode 2 turns anything
    // else into 15, and mode 9 limits it to 15, so 200 is stored as 15.
    auto stored = [&](int colour) -> uint8_t {
      if (colour <= 0) return 0;
      return mode == kMode2 ? 15 : static_cast<uint8_t>(std::min(colour, 15));
    };
    for (int ch = 0; ch < 256; ++ch) {
      const Colours c = pairs[ch % 5];
      // Steps of 7 visit all 80 columns, as 7 and 80 share no factor. Glyph 65 lands on row 1 + 15
      // = 16 and column 1 + 455 % 80 = 56.
      const int row = 1 + ch % kRows, col = 1 + (ch * 7) % kCols;
      g.DrawLine(0, 0, 639, static_cast<float>(model.height_px - 1), Colour{5}, LineStyle::kSolid, LineShape::FilledBox);  // a picture under it all
      // Read back and not written as 5, because mode 2 stores the same fill as 15.
      const uint8_t picture = Px(0, 0);
      g.DrawCell(row, col, static_cast<uint8_t>(ch), Colour{c.fg}, Colour{c.bg});
      for (int y = 0; y < model.height_px; ++y) {
        for (int x = 0; x < 640; ++x) {
          // Position inside the cell's box; a value outside 0..h-1 or 0..7 means the pixel must
          // still show the picture.
          const int r = y - h * (row - 1), b = x - 8 * (col - 1);
          uint8_t want = picture;
          if (r >= 0 && r < h && b >= 0 && b < 8) {
            const uint8_t bits = mode == kMode9 ? kFont8x14[ch][r] : kFont8x8[ch][r];
            want = (bits & (0x80 >> b)) ? stored(c.fg) : stored(c.bg);
          }
          ASSERT_EQ(Px(x, y), want) << "glyph " << ch << " at " << x << "," << y;
        }
      }
    }
    Enter(kText);
  }
}

TEST_F(GraphicsTest, ScrollMovesTextRowsTwoToTwentyFourUp) {
  for (ScreenMode mode : {kMode9, kMode2}) {
    SCOPED_TRACE(mode);
    Enter(mode);
    const int h = model.CellHeightPx();
    for (int y = 0; y < model.height_px; ++y)
      for (int x = 0; x < 640; ++x) model.Pixel(x, y) = static_cast<uint8_t>(y / h + 1);  // row number
    const uint64_t version = model.version;
    g.ScrollTextArea();
    for (int y = 0; y < model.height_px; ++y) {
      const int row = y / h + 1;
      // Row 1 now holds what was row 2, and row 23 what was row 24. Row 24 becomes blank, and row
      // 25 is not part of the scrolled area and keeps its 25.
      const int want = row <= 23 ? row + 1 : row == 24 ? 0 : 25;
      ASSERT_EQ(Px(0, y), want) << y;
      ASSERT_EQ(Px(639, y), want) << y;
    }
    EXPECT_GT(model.version, version);
  }
}

TEST_F(GraphicsTest, ClearViewportClearsOnlyTheViewport) {
  Enter(kMode9);
  // 9 is neither the cleared value 0 nor the frame's 3, so the three regions can be told apart.
  for (auto& p : model.pixels) p = 9;
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
  g.ClearViewport();
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 58 && x <= 526 && y >= 6 && y <= 202;
      // The frame lies one pixel outside the viewport, at 57, 527, 5 and 203, so clearing the
      // viewport must leave it standing.
      const bool frame = !inside && x >= 57 && x <= 527 && y >= 5 && y <= 203;
      ASSERT_EQ(Px(x, y), inside ? 0 : frame ? 3 : 9) << x << "," << y;
    }
  }
  g.ResetViewport();
  g.ClearViewport();  // no viewport: the whole screen
  EXPECT_EQ(CountNonZero(), 0);
  for (auto& p : model.pixels) p = 9;
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
  // Unlike ClearViewport, this clears the frame and everything beyond it although a viewport is
  // set.
  g.ClearAll();
  EXPECT_EQ(CountNonZero(), 0);
}

// What the screen records of its picture for a backend that draws cells: the box outlines, and
// the cells of tagged ink, kept as drawn and dropped or moved with the pixels.
TEST_F(GraphicsTest, FramesAndTaggedCellsFollowThePixels) {
  Enter(kMode9);  // cells of 8 x 14
  // Row and column count from 0 here, and the cells are stored row after row in one array.
  auto tagged = [&](int row, int col) { return static_cast<int>(model.cell_ink[static_cast<size_t>(row * kCols + col)]); };
  auto frames = [&] {
    std::vector<std::vector<int>> out;
    for (const FrameBox& f : model.frames) out.push_back({f.left, f.top, f.right, f.bottom});
    return out;
  };
  const int bar = static_cast<int>(Ink::Bar), marker = static_cast<int>(Ink::Marker);

  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);
  g.SetViewport(58, 6, 526, 202, std::nullopt, kCyan);  // a frame drawn again is one frame
  g.SetViewport(100, 100, 200, 200, std::nullopt, std::nullopt);  // no border, no frame
  g.ResetViewport();
  g.DrawLine(300, 20, 310, 40, kCyan, LineStyle::kSolid, LineShape::BoxOutline);
  // The panel's entry holds the drawn border, one pixel outside the viewport, while a box outline
  // is recorded by its own corners.
  EXPECT_EQ(frames(), (std::vector<std::vector<int>>{{57, 5, 527, 203}, {300, 20, 310, 40}}));

  g.DrawLine(100, 100, 110, 130, kCyan, LineStyle::kSolid, LineShape::FilledBox, Ink::Bar);  // cells 7..9 x 12..13
  g.DrawCircle(400, 150, 3, kLightRed, Ink::Marker);                                         // x 397..403, y 149..151
  g.DrawLine(0, 0, 50, 50, kCyan, LineStyle::kSolid, LineShape::FilledBox);                   // plain ink: no tag
  EXPECT_EQ(tagged(7, 12), bar);
  EXPECT_EQ(tagged(9, 13), bar);
  EXPECT_EQ(tagged(6, 12), 0);
  EXPECT_EQ(tagged(7, 14), 0);
  // Row 150 / 14 = 10. The marker's columns 397..403 cross the cell border at 400, so both cell 49
  // and cell 50 are tagged.
  EXPECT_EQ(tagged(10, 49), marker);
  EXPECT_EQ(tagged(10, 50), marker);
  EXPECT_EQ(tagged(0, 0), 0);

  g.DrawCell(8, 13, 'A', kLightGrey, kBlack);  // row 8, column 13: cell (7, 12) is the glyph now
  EXPECT_EQ(tagged(7, 12), 0);
  EXPECT_EQ(tagged(8, 12), bar);

  g.ScrollTextArea();  // everything one row up; the frames with it
  // The bar tag of cell (8, 12) has moved to row 7, and the marker from row 10 to 9, so the tags
  // keep matching the pixels above them.
  EXPECT_EQ(tagged(7, 12), bar);
  EXPECT_EQ(tagged(9, 49), marker);
  // One row is 14 pixels. The panel's top becomes 5 - 14 = -9: a frame partly off the screen keeps
  // its true corners and is not cut to 0.
  EXPECT_EQ(frames(), (std::vector<std::vector<int>>{{57, 5 - 14, 527, 203 - 14}, {300, 20 - 14, 310, 40 - 14}}));

  g.SetViewport(290, 0, 320, 100, std::nullopt, std::nullopt);
  g.ClearViewport();  // the box inside goes; the frame around the panel and the cells outside stay
  // The box is now at 300..310 by 6..26, wholly inside the cleared area. The panel's sides at
  // columns 57 and 527 and rows -9 and 189 all miss it.
  EXPECT_EQ(frames(), (std::vector<std::vector<int>>{{57, 5 - 14, 527, 203 - 14}}));
  g.ResetViewport();
  g.SetViewport(96, 98, 111, 141, std::nullopt, std::nullopt);  // wholly around cells 7..9 x 12..13
  g.ClearViewport();
  EXPECT_EQ(tagged(7, 12), 0);
  EXPECT_EQ(tagged(9, 49), marker);

  g.ClearAll();
  EXPECT_TRUE(model.frames.empty());
  EXPECT_EQ(tagged(9, 49), 0);
  g.ResetViewport();
  // Coordinates count from the screen's corner again after the reset, so the circle tags the same
  // cells as before and the mode switch has something to clear.
  g.DrawCircle(400, 150, 3, kLightRed, Ink::Marker);
  ASSERT_EQ(tagged(10, 50), marker);
  Enter(kMode2);
  EXPECT_EQ(tagged(10, 50), 0) << "a mode switch clears them";
}

TEST_F(GraphicsTest, ConsoleOperationsDoNothingInTextMode) {
  model.grid[0][0].ch = 'T';
  EXPECT_FALSE(g.InGraphicsMode());
  EXPECT_FALSE(g.ViewportSet());
  // No mode was entered, so this is text mode, where these four calls return quietly. SetViewport,
  // ResetViewport, DrawLine and DrawCircle throw there instead.
  g.DrawCell(1, 1, 'A', kLightGrey, kBlack);
  g.ScrollTextArea();
  g.ClearViewport();
  g.ClearAll();
  EXPECT_TRUE(model.pixels.empty());
  EXPECT_EQ(model.grid[0][0].ch, 'T');
}

}  // namespace
}  // namespace velmorance
