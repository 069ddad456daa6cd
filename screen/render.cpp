/*
 * Both functions work in palette indices and leave the lookup in kPalette to others. RenderScreen
 * builds a fresh image and DrawTextCursor overwrites a few of its bytes, so the cursor has to come
 * second and be drawn again on each new image.
 */
#include "screen/render.h"

#include <cstring>

#include "screen/font.h"

namespace velmorance {

const std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

IndexedImage RenderScreen(const ScreenModel& model) {
  IndexedImage image;
  if (model.mode != ScreenMode::Text) {
    image.width = model.width_px;
    image.height = model.height_px;
    image.pixels = model.pixels;
    return image;
  }
  // The text screen: each cell drawn with the 8 x 14 font in its own colours.
  constexpr int kCellH = 14;
  image.width = kCols * 8;
  image.height = kRows * kCellH;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const Cell& cell = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
      const uint8_t fg = cell.fg & 15, bg = cell.bg & 15;
      const uint8_t* glyph = kFont8x14[cell.ch];
      for (int r = 0; r < kCellH; ++r) {
        // Offset of one pixel row of the cell: row 1, col 2, r 3 gives (14 + 3) * 640 + 16 =
        // 10896.
        uint8_t* p = &image.pixels[static_cast<size_t>(row * kCellH + r) * image.width + col * 8];
        // Bit 7 is the leftmost pixel: a glyph byte of 0xC0 sets p[0] and p[1] to fg, the rest to
        // bg.
        for (int b = 0; b < 8; ++b) p[b] = (glyph[r] & (0x80 >> b)) ? fg : bg;
      }
    }
  }
  return image;
}

void DrawTextCursor(const ScreenModel& model, IndexedImage& image) {
  const int cell_h = model.CellHeightPx();
  // In an image of another size the offsets below would miss the cell or run past the end.
  if (image.width != kCols * 8 || image.height != kRows * cell_h) return;
  const int row = model.cursor_row - 1;
  // A column beyond kCols puts the cursor under the last cell.
  const int col = (model.cursor_col > kCols ? kCols : model.cursor_col) - 1;
  if (row < 0 || row >= kRows || col < 0) return;
  // The colour the cell's text is drawn in: in mode 2 every colour but 0 shows white.
  int colour = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)].fg & 0x0F;
  if (model.mode == ScreenMode::Graphics640x200 && colour != 0) colour = 15;
  for (int y = row * cell_h + cell_h - 2; y < (row + 1) * cell_h; ++y) {
    std::memset(&image.pixels[static_cast<size_t>(y) * image.width + static_cast<size_t>(col) * 8], colour, 8);
  }
}

}  // namespace velmorance
