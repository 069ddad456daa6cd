/*
 * Picks which rows a short terminal shows and maps the model's cursor to a terminal cell; it only
 * reads the model.
 */
#include "backends/terminal_view.h"

#include <algorithm>

namespace velmorance {

namespace {

constexpr int kLastRow = kTextAreaRows - 1;  // row 24 of the program

}  // namespace

bool RowShowsAnything(const ScreenModel& model, int row) {
  for (const Cell& c : model.grid[static_cast<size_t>(row)]) {
    if ((c.ch != ' ' && c.ch != 0) || c.bg != 0) return true;
  }
  // Outside text mode a row whose cells are all blank may still hold lit pixels, so those are
  // searched too.
  if (model.mode == ScreenMode::Text || model.pixels.empty()) return false;
  const int h = model.CellHeightPx();
  for (int y = row * h; y < (row + 1) * h && y < model.height_px; ++y) {
    for (int x = 0; x < model.width_px; ++x) {
      if (model.Pixel(x, y) != 0) return true;
    }
  }
  return false;
}

int FirstShownRow(const ScreenModel& model, int terminal_rows) {
  if (terminal_rows >= kTextAreaRows) return 0;
  // cursor_row counts from 1 and grid rows from 0: 24 becomes 23, which is kLastRow.
  const bool typing_on_last = model.answer_at_cursor && model.cursor_row - 1 >= kLastRow;
  return typing_on_last || RowShowsAnything(model, kLastRow) ? 1 : 0;
}

TerminalPosition CursorOverPicture(const ScreenModel& model, const ImagePlace& place) {
  const int row = std::clamp(model.cursor_row, 1, kRows) - 1;
  const int col = std::clamp(model.cursor_col, 1, kCols) - 1;
  // The middle of the screen cell, in the picture's cells: (2 * col + 1) / (2 * kCols) of its width.
  const int r = (2 * row + 1) * place.rows / (2 * kRows);
  // With 80 columns and a picture 40 cells wide, col 79 gives 159 * 40 / 160 = 39, the last cell.
  const int c = (2 * col + 1) * place.cols / (2 * kCols);
  // For a place with no rows or columns, std::max keeps the upper bound at 0; a bound of -1, below
  // the lower one, would make std::clamp undefined.
  return {place.row + std::clamp(r, 0, std::max(place.rows - 1, 0)),
          place.col + std::clamp(c, 0, std::max(place.cols - 1, 0))};
}

}  // namespace velmorance
