// GraphicsScreen: the screen modes, the viewport with its world window, and the drawing
// of lines, boxes and circles into the indexed framebuffer of the screen model.
// Arguments outside the contract are programming errors: they throw GraphicsError.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/backend.h"
#include "screen/colour.h"
#include "screen/model.h"
#include "screen/screen_mode.h"

namespace velmorance {

struct GraphicsError : std::logic_error {
  using std::logic_error::logic_error;
};

struct Viewport {
  bool set = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive pixels; whole screen when not set
};

// What DrawLine draws between its two points.
enum class LineShape { Line, BoxOutline, FilledBox };

// A line's 16-bit pattern: bit 15 is the line's first pixel, a set bit a drawn pixel.
struct LineStyle {
  uint16_t pattern = 0xFFFF;
  static const LineStyle kSolid;
};
inline constexpr LineStyle LineStyle::kSolid{0xFFFF};

struct WorldWindow {
  bool set = false;
  float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

class GraphicsScreen {
 public:
  GraphicsScreen(ScreenModel& model, Backend& backend);

  // False (nothing changed) when the backend cannot show the mode.
  // The mode already in force changes nothing; another mode clears the screen and the grid,
  // homes the cursor and removes the viewport.
  bool SetScreenMode(ScreenMode mode);
  // Checks a text colour for the mode in force: false when mode 9's highest attribute is exceeded.
  bool ColourAllowed(Colour foreground) const;

  // The viewport filled with `fill` and framed one pixel outside with `border`; nullopt: neither.
  void SetViewport(int left, int top, int right, int bottom, std::optional<Colour> fill, std::optional<Colour> border);
  void ResetViewport();
  void SetWorldWindow(float x1, float y1, float x2, float y2);
  // Colour::kForeground draws in the current foreground; the style patterns lines and outlines.
  // A box outline is kept in the model's frames; `ink` other than Plain tags the cells of the
  // rectangle drawn (inside the viewport) in the model's cell_ink.
  void DrawLine(float x1, float y1, float x2, float y2, Colour colour, LineStyle style, LineShape shape,
                Ink ink = Ink::Plain);
  // `ink` other than Plain tags the cells of the outline's pixels drawn.
  void DrawCircle(float x, float y, float radius, Colour colour, Ink ink = Ink::Plain);

  // Flips each pixel of the rectangle (absolute pixels, inclusive, held to the screen) to the
  // colour at the other end of the palette (index XOR 15): it shows with two colours as with
  // sixteen, and a second call puts every pixel back. Text marks stay: a cell that holds text
  // keeps it for whoever reads the text.
  void InvertRect(int left, int top, int right, int bottom);

  // Used by the console for text over the picture.
  bool InGraphicsMode() const { return model_.mode != ScreenMode::Text; }
  bool ViewportSet() const { return viewport_.set; }
  void ClearViewport();                       // the viewport's pixels only
  void ClearAll();                            // every pixel
  void DrawCell(int row, int col, uint8_t ch, Colour fg, Colour bg);  // row 1..25, col 1..80
  // A run of characters on one row from `col`, over attribute 0, as DrawCell draws each.
  void DrawCells(int row, int col, std::string_view chars, Colour fg);
  void ScrollTextArea();                      // pixels of text rows 2..24 up one row, row 24 blank

  // Inspection, for the tests and the markers.
  const Viewport& viewport() const { return viewport_; }
  const WorldWindow& window() const { return window_; }
  std::pair<int, int> WorldToPixel(float x, float y) const;  // absolute screen pixels
  double XScale() const { return x_scale_; }
  double YScale() const { return y_scale_; }

 private:
  // The palette index a colour draws in: the foreground resolved, mode 2's and mode 9's rules applied.
  uint8_t DrawColour(Colour colour) const;
  void PutPixel(int x, int y, uint8_t index);  // clipped to the viewport
  // Pixels in the rectangle were drawn: the cells under them hold no text, and are no longer
  // known to be clear.
  void ForgetText(int left, int top, int right, int bottom);
  // The cell's text mark for `ch` (rows and columns from 0).
  void MarkText(int row0, int col0, uint8_t ch);
  // One cell's glyph (rows and columns from 0); `blank` when it lights no pixel over colour 0.
  void PaintCell(int row0, int col0, uint8_t ch, uint64_t fg8, uint64_t bg8, bool blank);
  const std::array<bool, 256>& BlankGlyphsInForce() const;  // of the font of the mode in force
  bool& CellClear(int row, int col) { return cell_clear_[static_cast<size_t>(row * kCols + col)]; }  // from 0
  void RequireGraphics(const char* operation) const {  // the text mode takes no drawing
    if (model_.mode == ScreenMode::Text) [[unlikely]] NotInGraphicsMode(operation);
  }
  [[noreturn, gnu::noinline, gnu::cold]] static void NotInGraphicsMode(const char* operation);
  void WholeScreenViewport();                          // no viewport: the whole screen
  // Pixels per world unit of the viewport and window in force (1 without a window), worked out
  // when either is set rather than on every mapped point.
  void KeepScales();
  void FillRect(int left, int top, int right, int bottom, uint8_t index);  // unclipped, inclusive
  // The model's record of the picture's parts (frames, tagged cells): kept where a box is drawn
  // or ink tagged, dropped where the pixels are cleared.
  void KeepFrame(const FrameBox& box);
  void TagCells(int64_t left, int64_t top, int64_t right, int64_t bottom, Ink ink);  // clipped to the viewport
  void ForgetParts();                             // of the whole screen
  void ForgetPartsWithin(const Viewport& area);  // of the frames and cells wholly inside
  // The rectangle's part inside `clip` (inclusive corners, left <= right, top <= bottom).
  void FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, const Viewport& clip, uint8_t index);
  // A world point (or a viewport-relative pixel when no window is set) as screen pixels.
  std::pair<int64_t, int64_t> Map(float x, float y) const;
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t index, LineStyle style);

  ScreenModel& model_;
  Backend& backend_;
  Viewport viewport_;
  WorldWindow window_;
  double x_scale_ = 1.0, y_scale_ = 1.0;
  // Cells whose pixels are all 0 for certain: a blank written over one need not touch its
  // pixels again (most of a plot's text cells are blanks), and a clear of the screen skips the
  // character rows whose cells are all clear and hold no text mark. Without it a redraw of
  // the 52-week plot costs a sixth more for the blanks and half again for the clear.
  std::array<bool, kRows * kCols> cell_clear_{};
  // A circle's outline for the last radii drawn (the markers of a plot all have one size):
  // the 52-week plot with a daily user file draws 260, half again as long without it.
  struct CircleOutline {
    int64_t rx = -1, ry = -1;
    std::vector<std::pair<int64_t, int64_t>> pixels;  // (dx, dy) of every pixel, each once
  };
  const CircleOutline& Outline(int64_t rx, int64_t ry);
  CircleOutline outline_;
};

}  // namespace velmorance
