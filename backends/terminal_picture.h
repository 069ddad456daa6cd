// Turning a graphics screen (mode 2 or 9) into what a terminal shows:
// - symbols: one terminal cell per screen cell. A cell that holds the program's text shows
//   that character, whatever was drawn over it since (a label's dash that a frame runs
//   through, or meets at the cell's edge, shows as the tee that joins them). A cell that
//   holds only a frame's pixels (the box outlines the model records) shows its line, corner
//   or tee. A cell of a bar (ink the model's drawer tagged so) shows its height from the
//   cell's foot in the set's steps, over the frame it shares the cell with. Where the
//   terminal has no colours, a cell with the user's markers shows a character no other cell
//   has. Every other cell shows the block symbol whose parts (quadrants, sextants or halves)
//   are lit where any of its 8 x 14 (8 x 8) pixels holds ink, a frame's included, in the
//   colour drawn most there. Without UTF-8, ASCII characters that are neither letters nor
//   digits, chosen by libchafa's matching.
// - pixels: the whole screen as one image in the terminal's protocol (sixel, kitty, iTerm2),
//   scaled by libchafa to the cells it is to cover.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screen/model.h"

namespace velmorance {

// Which symbols a terminal can show. Each set also draws the single lines ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼,
// bars in the lower eighth blocks ▁ ▂ ▃ ▄ ▅ ▆ ▇ █ (the halves in ▄ █) and markers as ○.
enum class SymbolSet {
  Sextants,   // 2 x 3 sextants (U+1FB00..U+1FB3B): only where the terminal draws them itself
  Quadrants,  // 2 x 2 quadrants and halves (U+2580..U+259F): what stock monospace fonts have
  Halves,     // ▀ ▄ ▌ ▐ █ alone: what Liberation Mono and the Linux console's fonts have
  Ascii,      // a locale that is not UTF-8: # _ = ' . : and the like, no letter or digit;
              // lines - | +, bars _ = #, markers *
};

// Every character a set can put in a cell that is not text, the blank included.
std::u32string SymbolsOf(SymbolSet symbols);

// The colours a terminal offers, as its terminfo says.
enum class TerminalColours { Sixteen, Eight, Two };

struct TerminalCell {
  char32_t ch = U' ';
  uint8_t fg = 7;  // terminal colour numbers: 0..7 the ANSI colours, 8..15 their bright forms
  uint8_t bg = 0;
  bool text = false;  // the program's own character, not a symbol
  bool operator==(const TerminalCell&) const = default;
};
using TerminalCells = std::array<std::array<TerminalCell, kCols>, kRows>;

// The terminal colour that shows a palette colour (the palette counts blue as 1, ANSI as 4).
uint8_t TerminalColourOf(int palette_index, TerminalColours colours);

class SymbolPicture {
 public:
  SymbolPicture(SymbolSet symbols, TerminalColours colours);
  ~SymbolPicture();
  SymbolPicture(const SymbolPicture&) = delete;
  SymbolPicture& operator=(const SymbolPicture&) = delete;

  // The 80 x 25 cells of the model's graphics screen.
  void Convert(const ScreenModel& model, TerminalCells& cells);

 private:
  struct AsciiMatcher;
  std::unique_ptr<AsciiMatcher> ascii_;  // with SymbolSet::Ascii
  SymbolSet symbols_;
  TerminalColours colours_;
};

enum class ImageProtocol { Sixel, Kitty, Iterm2 };

// Where an image goes on the terminal, in cells counted from 0, and how large a cell is.
struct ImagePlace {
  int col = 0, row = 0, cols = 0, rows = 0;
  int cell_width_px = 0, cell_height_px = 0;
  bool operator==(const ImagePlace&) const = default;
};

// The place for a 4:3 picture, as large as whole cells allow, centred in a terminal of
// cols x rows cells of the given size. Its last row is left free, so that a terminal that
// scrolls after an image does not move it. Zero cells when nothing fits.
ImagePlace FitPicture(int cols, int rows, int cell_width_px, int cell_height_px);

class PixelPicture {
 public:
  explicit PixelPicture(ImageProtocol protocol);
  ~PixelPicture();
  PixelPicture(const PixelPicture&) = delete;
  PixelPicture& operator=(const PixelPicture&) = delete;

  // The terminal output that draws the screen as an image covering the place, from the
  // cursor's cell (the caller puts the cursor at the place's first cell).
  std::string Encode(const ScreenModel& model, const ImagePlace& place);

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace velmorance
