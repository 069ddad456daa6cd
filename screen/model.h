// The device model behind every screen: the 80 x 25 character grid with its cursor
// and colours (kept in every mode), and the indexed framebuffer of the graphics modes.
// Backends only read it; TextConsole and GraphicsScreen are its only writers, and its pixels
// are written only through GraphicsScreen (which keeps track of the cells that are clear).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/colour.h"
#include "screen/screen_mode.h"

namespace velmorance {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kTextAreaRows = 24;  // only rows 1..24 scroll

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  // Graphics modes: the cell's pixels are still exactly the glyph of ch that text drew there
  // (a non-blank character); any drawing over the cell clears it. A terminal shows such a
  // cell as the character itself.
  bool text = false;
};

// A box outline the graphics screen drew (a viewport's border, a box of DrawLine), as the
// pixels of its corners, inclusive; parts may lie off the screen.
struct FrameBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What a drawing was, as its drawer names it, for a backend that shows cells rather than
// pixels: a bar grows from the floor of its panel, a marker is the user's own value.
enum class Ink : uint8_t { Plain = 0, Bar = 1, Marker = 2 };

struct ScreenModel {
  // Grid, rows and columns counted from 0 here (row 1 of the program is grid[0]).
  std::array<std::array<Cell, kCols>, kRows> grid{};
  int cursor_row = 1;   // 1..25
  int cursor_col = 1;   // 1..81; 81 is the pending-wrap state after a write in column 80
  Colour fg = kLightGrey;  // current text colours
  Colour bg = kBlack;
  // The program waits for an answer typed at the cursor (ReadLine, ReadNumber, a one-key
  // question): a backend that hides the cursor over a picture shows it while this holds.
  bool answer_at_cursor = false;

  ScreenMode mode = ScreenMode::Text;
  int width_px = 0;     // framebuffer size; 0 x 0 in the text mode
  int height_px = 0;
  std::vector<uint8_t> pixels;  // width_px * height_px palette indices, row-major
  // The picture's parts, kept with the pixels and cleared with them: the box outlines drawn,
  // and for each cell (row * kCols + col, from 0) the Ink bits of the tagged drawing there.
  // The pixels tell what is still lit; these tell what it was drawn as.
  std::vector<FrameBox> frames;
  std::array<uint8_t, kRows * kCols> cell_ink{};

  // Bumped on every change, so a backend presents only when something changed.
  uint64_t version = 0;

  int CellHeightPx() const { return mode == ScreenMode::Graphics640x200 ? 8 : 14; }
  uint8_t& Pixel(int x, int y) { return pixels[static_cast<size_t>(y) * width_px + x]; }
  uint8_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width_px + x]; }
  void Touch() { ++version; }
};

}  // namespace velmorance
