// The rows a terminal shows and where its cursor goes: 24 rows or more show rows 1 to 24; 23
// rows show rows 1 to 23 unless row 24 is in use, by an answer typed there or by anything
// on it. The cursor over an image goes to the nearest cell.
#include "backends/terminal_view.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "screen/headless.h"

namespace velmorance {
namespace {

// A backend owns its device: neither the contract nor a backend can be copied.
static_assert(!std::is_copy_constructible_v<Backend> && !std::is_copy_assignable_v<Backend>);
static_assert(!std::is_copy_constructible_v<HeadlessBackend> && !std::is_copy_assignable_v<HeadlessBackend>);

ScreenModel TextScreen(int cursor_row, bool answer_at_cursor) {
  ScreenModel m;
  m.cursor_row = cursor_row;
  m.answer_at_cursor = answer_at_cursor;
  return m;
}

TEST(TerminalView, TwentyThreeRowsShowRow24OnlyWhileItIsInUse) {
  struct Case {
    const char* what;
    ScreenModel model;
    int terminal_rows;
    int first;
  };
  ScreenModel text_on_24 = TextScreen(24, false);
  text_on_24.grid[23][0].ch = 'W';
  ScreenModel bar_on_24 = TextScreen(1, false);
  bar_on_24.grid[23][40].bg = 1;
  ScreenModel plot = TextScreen(22, false);
  plot.mode = ScreenMode::Graphics640x350;
  plot.width_px = 640;
  plot.height_px = 350;
  plot.pixels.assign(640 * 350, 0);
  ScreenModel plot_lit_on_24 = plot;
  plot_lit_on_24.Pixel(320, 23 * 14 + 13) = 3;
  ScreenModel plot_lit_on_25 = plot;
  plot_lit_on_25.Pixel(320, 24 * 14) = 3;
  const Case cases[] = {
      {"24 rows: rows 1 to 24, whatever is on row 24", text_on_24, 24, 0},
      {"more rows: the same", TextScreen(24, true), 40, 0},
      {"23 rows, a key wait's cursor on row 24", TextScreen(24, false), 23, 0},
      {"23 rows, an answer typed on row 24", TextScreen(24, true), 23, 1},
      {"23 rows, an answer typed on row 23", TextScreen(23, true), 23, 0},
      {"23 rows, text on row 24", text_on_24, 23, 1},
      {"23 rows, a coloured blank on row 24", bar_on_24, 23, 1},
      {"23 rows, a plot with nothing on row 24", plot, 23, 0},
      {"23 rows, a plot's pixel on row 24", plot_lit_on_24, 23, 1},
      {"23 rows, a pixel on row 25 alone", plot_lit_on_25, 23, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstShownRow(c.model, c.terminal_rows), c.first) << c.what;
}

TEST(TerminalView, TheCursorOverAnImageGoesToTheNearestCell) {
  struct Case {
    int cursor_row, cursor_col;
    ImagePlace place;
    TerminalPosition want;
  };
  const Case cases[] = {
      {1, 1, {0, 0, 80, 24, 8, 16}, {0, 0}},                   // the first cell
      {25, 80, {0, 0, 80, 24, 8, 16}, {23, 79}},              // the last, in the place
      {21, 48, {0, 0, 80, 25, 8, 16}, {20, 47}},              // cell for cell
      {21, 48, {10, 2, 40, 12, 8, 16}, {2 + 9, 10 + 23}},  // smaller, placed: 20.5 of 25 rows is 9.8 of 12
      {21, 81, {0, 0, 80, 25, 8, 16}, {20, 79}},              // the pending wrap after column 80
  };
  for (const Case& c : cases) {
    ScreenModel m;
    m.cursor_row = c.cursor_row;
    m.cursor_col = c.cursor_col;
    const TerminalPosition got = CursorOverPicture(m, c.place);
    EXPECT_EQ(got.row, c.want.row) << c.cursor_row << "," << c.cursor_col;
    EXPECT_EQ(got.col, c.want.col) << c.cursor_row << "," << c.cursor_col;
  }
}

}  // namespace
}  // namespace velmorance
