// Which rows of the 80 x 25 screen a terminal shows, and where its cursor goes. The program
// writes rows 1 to 24 only (row 25 stays blank), and nearly every screen leaves row 24 to the
// cursor of a key wait, so 23 rows are enough: a terminal of 24 rows or more shows rows 1 to
// 24; one of 23 rows shows rows 1 to 23, or rows 2 to 24 while an answer is typed on row 24 or
// row 24 holds anything. The cursor of a key wait alone on row 24 moves nothing.
#pragma once

#include "backends/terminal_picture.h"
#include "screen/model.h"

namespace velmorance {

inline constexpr int kLeastTerminalRows = kTextAreaRows - 1;

// The grid index of the first row shown on a terminal of `terminal_rows` rows (at least 23).
int FirstShownRow(const ScreenModel& model, int terminal_rows);

// Whether the grid row (from 0) shows anything: a character, a coloured cell, a lit pixel.
bool RowShowsAnything(const ScreenModel& model, int row);

struct TerminalPosition {
  int row = 0, col = 0;  // from 0
};

// The terminal cell of the model's cursor over an image at the place: the cell nearest the
// middle of the screen cell it stands in.
TerminalPosition CursorOverPicture(const ScreenModel& model, const ImagePlace& place);

}  // namespace velmorance
