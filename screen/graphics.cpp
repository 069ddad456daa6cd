#include "screen/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "base/std_gaps.h"
#include "screen/font.h"

namespace velmorance {

namespace {

constexpr int kHighestAttribute = 15;  // mode 9; mode 2 stores white as 15 too
// Mapped coordinates are held within this range so that the line arithmetic cannot
// overflow; anything this far out is off the screen by a wide margin.
constexpr int64_t kCoordLimit = int64_t{1} << 28;

// Nearest integer, halves to even (the default rounding mode), held within kCoordLimit.
int64_t RoundClamped(double v) {
  if (std::fabs(v) < static_cast<double>(kCoordLimit)) [[likely]] {  // false for NaN too
    // Adding and taking away 1.5 * 2^52 leaves no fraction, rounded to the nearest with halves
    // to even (exact for |v| < 2^51): what nearbyint gives, without a call into the library.
    const double r = (v + 0x1.8p52) - 0x1.8p52;
    return static_cast<int64_t>(r);
  }
  return std::isnan(v) || v > 0 ? kCoordLimit : -kCoordLimit;
}

constexpr uint64_t kEachByte = 0x0101010101010101ull;

// For each glyph row byte, 0xFF in the bytes of the pixels it lights: the leftmost pixel is
// the byte's top bit and lies first in memory.
constexpr std::array<uint64_t, 256> MakeGlyphRowMasks() {
  std::array<uint64_t, 256> masks{};
  for (unsigned row = 0; row < 256; ++row) {
    uint8_t bytes[8] = {};
    for (int x = 0; x < 8; ++x) bytes[x] = (row & (0x80u >> x)) ? 0xFF : 0x00;
    masks[row] = BitCast<uint64_t>(bytes);
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kGlyphRowMasks = MakeGlyphRowMasks();

// The throw kept out of line, so that the checks stay small enough to inline.
[[noreturn, gnu::noinline, gnu::cold]] void Fail(const char* what) { throw GraphicsError(what); }
inline void Require(bool ok, const char* what) {
  if (!ok) [[unlikely]] Fail(what);
}

}  // namespace

GraphicsScreen::GraphicsScreen(ScreenModel& model, Backend& backend)
    : model_(model), backend_(backend) {
  WholeScreenViewport();
}

void GraphicsScreen::WholeScreenViewport() {
  viewport_ = Viewport{};
  viewport_.right = std::max(0, model_.width_px - 1);
  viewport_.bottom = std::max(0, model_.height_px - 1);
  KeepScales();
}

bool GraphicsScreen::SetScreenMode(ScreenMode mode) {
  int width = 0, height = 0;
  Colour fg = kLightGrey;
  switch (mode) {
    case ScreenMode::Text: break;
    case ScreenMode::Graphics640x200: width = 640; height = 200; fg = Colour{1}; break;  // white
    case ScreenMode::Graphics640x350: width = 640; height = 350; break;
    default: throw GraphicsError("SetScreenMode: no such mode " + std::to_string(static_cast<int>(mode)));
  }
  if (!backend_.CanShowMode(mode)) return false;
  if (mode == model_.mode) return true;

  model_.mode = mode;
  model_.width_px = width;
  model_.height_px = height;
  model_.pixels.assign(static_cast<size_t>(width) * height, 0);
  ForgetParts();
  cell_clear_.fill(true);
  model_.fg = fg;
  model_.bg = kBlack;
  for (auto& row : model_.grid) row.fill(Cell{' ', static_cast<uint8_t>(fg.attribute), 0});
  model_.cursor_row = 1;
  model_.cursor_col = 1;
  WholeScreenViewport();
  model_.Touch();
  return true;
}

bool GraphicsScreen::ColourAllowed(Colour foreground) const {
  if (foreground.attribute < 0) return false;
  return model_.mode != ScreenMode::Graphics640x350 || foreground.attribute <= kHighestAttribute;
}

uint8_t GraphicsScreen::DrawColour(Colour colour) const {
  const int attribute = colour == Colour::kForeground ? model_.fg.attribute : colour.attribute;
  if (attribute <= 0) return 0;
  if (model_.mode == ScreenMode::Graphics640x200) return kHighestAttribute;  // every non-zero colour is white
  return static_cast<uint8_t>(std::min(attribute, kHighestAttribute));
}

void GraphicsScreen::NotInGraphicsMode(const char* operation) {
  throw GraphicsError(std::string(operation) + ": not in a graphics mode");
}

void GraphicsScreen::PutPixel(int x, int y, uint8_t index) {
  if (x < viewport_.left || x > viewport_.right || y < viewport_.top || y > viewport_.bottom) return;
  model_.Pixel(x, y) = index;
  ForgetText(x, y, x, y);
}

void GraphicsScreen::ForgetText(int left, int top, int right, int bottom) {
  // The rectangle lies on the screen: unsigned, so that the divisions by the cell width are
  // shifts, and the two cell heights as constants, so that theirs are multiplications.
  const auto t = static_cast<unsigned>(top), b = static_cast<unsigned>(bottom);
  const bool short_cells = model_.CellHeightPx() == 8;
  const unsigned first = short_cells ? t / 8 : t / 14, last = short_cells ? b / 8 : b / 14;
  const unsigned first_col = static_cast<unsigned>(left) / 8, last_col = static_cast<unsigned>(right) / 8;
  bool* const clear = cell_clear_.data();
  for (unsigned row = first; row <= last; ++row) {
    Cell* const cells = model_.grid[row].data();
    for (unsigned col = first_col; col <= last_col; ++col) {
      cells[col].text = false;
      clear[row * kCols + col] = false;
    }
  }
}

void GraphicsScreen::FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, const Viewport& clip,
                                 uint8_t index) {
  left = std::max<int64_t>(left, clip.left);
  right = std::min<int64_t>(right, clip.right);
  top = std::max<int64_t>(top, clip.top);
  bottom = std::min<int64_t>(bottom, clip.bottom);
  if (left <= right && top <= bottom) {
    FillRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom), index);
  }
}

namespace {

// One row of a filled rectangle. A plot's fills are mostly a few pixels wide (bars, ticks,
// frame sides), where a call into memset costs more than the span: short spans are written as
// two overlapping stores of the colour repeated. A 52-week redraw costs a fifth more with
// memset alone.
inline void FillSpan(uint8_t* p, size_t n, uint8_t colour) {
  if (n > 16) {
    std::memset(p, colour, n);
    return;
  }
  const uint64_t eight = colour * kEachByte;
  if (n >= 8) {
    std::memcpy(p, &eight, 8);
    std::memcpy(p + n - 8, &eight, 8);
  } else if (n >= 4) {
    const auto four = static_cast<uint32_t>(eight);
    std::memcpy(p, &four, 4);
    std::memcpy(p + n - 4, &four, 4);
  } else {  // 1 to 3
    p[0] = colour;
    p[n / 2] = colour;
    p[n - 1] = colour;
  }
}

}  // namespace

void GraphicsScreen::InvertRect(int left, int top, int right, int bottom) {
  RequireGraphics("InvertRect");
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, model_.width_px - 1);
  bottom = std::min(bottom, model_.height_px - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) model_.Pixel(x, y) ^= static_cast<uint8_t>(kHighestAttribute);
  }
  const bool short_cells = model_.CellHeightPx() == 8;
  for (int row = top / (short_cells ? 8 : 14); row <= bottom / (short_cells ? 8 : 14); ++row) {
    for (int col = left / 8; col <= right / 8; ++col) CellClear(row, col) = false;
  }
  model_.Touch();
}

void GraphicsScreen::FillRect(int left, int top, int right, int bottom, uint8_t index) {
  ForgetText(left, top, right, bottom);
  const size_t width = static_cast<size_t>(right - left + 1);
  const size_t stride = static_cast<size_t>(model_.width_px);
  uint8_t* p = &model_.Pixel(left, top);
  if (width == 1) {  // an upright line: a box's side, a tick
    for (int y = top; y <= bottom; ++y, p += stride) *p = index;
    return;
  }
  for (int y = top; y <= bottom; ++y, p += stride) FillSpan(p, width, index);
}

void GraphicsScreen::SetViewport(int left, int top, int right, int bottom, std::optional<Colour> fill,
                                 std::optional<Colour> border) {
  RequireGraphics("SetViewport");
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Require(left != right && top != bottom, "SetViewport: empty rectangle");
  Require(left >= 0 && top >= 0 && right < model_.width_px && bottom < model_.height_px,
          "SetViewport: corner beyond the screen");
  Require(fill.value_or(kBlack).attribute >= -1 && border.value_or(kBlack).attribute >= -1,
          "SetViewport: colour below -1");

  viewport_ = Viewport{true, left, top, right, bottom};
  KeepScales();
  if (fill) FillRect(left, top, right, bottom, DrawColour(*fill));
  if (border) {
    // One pixel outside the viewport, clipped to the screen only.
    const uint8_t c = DrawColour(*border);
    const Viewport screen{true, 0, 0, model_.width_px - 1, model_.height_px - 1};
    const int x0 = left - 1, x1 = right + 1, y0 = top - 1, y1 = bottom + 1;
    FillClipped(x0, y0, x1, y0, screen, c);
    FillClipped(x0, y1, x1, y1, screen, c);
    FillClipped(x0, y0, x0, y1, screen, c);
    FillClipped(x1, y0, x1, y1, screen, c);
    KeepFrame(FrameBox{x0, y0, x1, y1});
  }
  model_.Touch();
}

void GraphicsScreen::ResetViewport() {
  RequireGraphics("ResetViewport");
  WholeScreenViewport();
}

void GraphicsScreen::SetWorldWindow(float x1, float y1, float x2, float y2) {
  Require(x1 != x2 && y1 != y2, "SetWorldWindow: empty window");
  window_ = WorldWindow{true, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
  KeepScales();
}

void GraphicsScreen::KeepScales() {
  if (!window_.set) {
    x_scale_ = y_scale_ = 1.0;
    return;
  }
  x_scale_ = static_cast<double>(viewport_.right - viewport_.left) /
             (static_cast<double>(window_.x_max) - static_cast<double>(window_.x_min));
  y_scale_ = static_cast<double>(viewport_.bottom - viewport_.top) /
             (static_cast<double>(window_.y_max) - static_cast<double>(window_.y_min));
}

inline std::pair<int64_t, int64_t> GraphicsScreen::Map(float x, float y) const {
  if (!window_.set) {  // viewport-relative pixels
    return {viewport_.left + RoundClamped(x), viewport_.top + RoundClamped(y)};
  }
  const double dx = static_cast<double>(x) - static_cast<double>(window_.x_min);
  const double dy = static_cast<double>(window_.y_max) - static_cast<double>(y);
  return {viewport_.left + RoundClamped(dx * x_scale_), viewport_.top + RoundClamped(dy * y_scale_)};
}

std::pair<int, int> GraphicsScreen::WorldToPixel(float x, float y) const {
  auto [px, py] = Map(x, y);
  return {static_cast<int>(px), static_cast<int>(py)};
}

void GraphicsScreen::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t index, LineStyle style) {
  // Bresenham, walked only over the major-axis range that can reach the clip rectangle.
  // The pixel at step i has minor offset round(i * dminor / dmajor); the pattern phase
  // counts from the line's first point, so clipping does not shift it.
  const uint16_t pattern = style.pattern;
  const int64_t dx = x2 - x1, dy = y2 - y1;
  if (pattern == 0xFFFF && (dx == 0 || dy == 0)) {
    // A solid level or upright line is the span of its pixels inside the clip rectangle.
    FillClipped(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), viewport_, index);
    return;
  }
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t major_len = x_major ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor_len = x_major ? std::llabs(dy) : std::llabs(dx);
  const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int64_t major0 = x_major ? x1 : y1;
  const int64_t s_major = x_major ? sx : sy;
  const int64_t lo = x_major ? viewport_.left : viewport_.top;
  const int64_t hi = x_major ? viewport_.right : viewport_.bottom;

  // Steps i in [0, major_len] whose major coordinate major0 + s_major * i lies in [lo, hi].
  int64_t first = s_major > 0 ? lo - major0 : major0 - hi;
  int64_t last = s_major > 0 ? hi - major0 : major0 - lo;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, major_len);
  for (int64_t i = first; i <= last; ++i) {
    if (pattern != 0xFFFF && !((pattern >> (15 - (i & 15))) & 1)) continue;
    const int64_t off = major_len == 0 ? 0 : (2 * i * minor_len + major_len) / (2 * major_len);
    const int64_t px = x_major ? x1 + sx * i : x1 + sx * off;
    const int64_t py = x_major ? y1 + sy * off : y1 + sy * i;
    if (px >= viewport_.left && px <= viewport_.right && py >= viewport_.top && py <= viewport_.bottom) {
      PutPixel(static_cast<int>(px), static_cast<int>(py), index);
    }
  }
}

void GraphicsScreen::DrawLine(float x1, float y1, float x2, float y2, Colour colour, LineStyle style,
                              LineShape shape, Ink ink) {
  RequireGraphics("DrawLine");
  Require(colour.attribute >= -1, "DrawLine: colour below -1");
  const uint8_t c = DrawColour(colour);
  auto [ax, ay] = Map(x1, y1);
  auto [bx, by] = Map(x2, y2);

  switch (shape) {
    case LineShape::Line:
      Line(ax, ay, bx, by, c, style);
      break;
    case LineShape::BoxOutline:
      Line(ax, ay, bx, ay, c, style);
      Line(bx, ay, bx, by, c, style);
      Line(bx, by, ax, by, c, style);
      Line(ax, by, ax, ay, c, style);
      // Mapped points are held within kCoordLimit, which an int holds.
      KeepFrame(FrameBox{static_cast<int>(std::min(ax, bx)), static_cast<int>(std::min(ay, by)),
                         static_cast<int>(std::max(ax, bx)), static_cast<int>(std::max(ay, by))});
      break;
    case LineShape::FilledBox:
      FillClipped(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), viewport_, c);
      break;
    default:
      Fail("DrawLine: no such shape");
  }
  if (ink != Ink::Plain) TagCells(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), ink);
  model_.Touch();
}

const GraphicsScreen::CircleOutline& GraphicsScreen::Outline(int64_t rx, int64_t ry) {
  if (rx == outline_.rx && ry == outline_.ry) return outline_;
  outline_ = CircleOutline{rx, ry, {}};
  std::vector<std::pair<int64_t, int64_t>>& pixels = outline_.pixels;
  // Sampling the quarter outline once along each axis leaves no gaps in either the
  // steep or the flat part, and touches exactly x = +-rx and y = +-ry at the extremes.
  const auto four = [&](int64_t dx, int64_t dy) {
    for (int64_t sx : {-dx, dx}) {
      for (int64_t sy : {-dy, dy}) pixels.emplace_back(sx, sy);
    }
  };
  const double frx = static_cast<double>(rx), fry = static_cast<double>(ry);
  for (int64_t dx = 0; dx <= rx; ++dx) {
    const double t = frx == 0 ? 0 : static_cast<double>(dx) / frx;
    four(dx, static_cast<int64_t>(std::nearbyint(fry * std::sqrt(std::max(0.0, 1 - t * t)))));
  }
  for (int64_t dy = 0; dy <= ry; ++dy) {
    const double t = fry == 0 ? 0 : static_cast<double>(dy) / fry;
    four(static_cast<int64_t>(std::nearbyint(frx * std::sqrt(std::max(0.0, 1 - t * t)))), dy);
  }
  // Every pixel once: the quarters meet on the axes, and the two samplings share points.
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  return outline_;
}

void GraphicsScreen::DrawCircle(float x, float y, float radius, Colour colour, Ink ink) {
  RequireGraphics("DrawCircle");
  Require(colour.attribute >= -1, "DrawCircle: colour below -1");
  Require(radius >= 0, "DrawCircle: negative radius");
  const double rx_exact = std::nearbyint(static_cast<double>(radius) * XScale());
  Require(rx_exact <= 32767, "DrawCircle: radius above 32767 pixels");
  const int64_t rx = static_cast<int64_t>(rx_exact);
  const int64_t aspect = model_.mode == ScreenMode::Graphics640x350 ? 187 : 107;
  const int64_t ry = (aspect * rx + 128) / 256;
  const uint8_t c = DrawColour(colour);
  const std::pair<int64_t, int64_t> centre = Map(x, y);
  const int64_t cx = centre.first, cy = centre.second;

  // The centre is held within kCoordLimit and the radii within 32767: every pixel fits an int.
  const std::vector<std::pair<int64_t, int64_t>>& outline = Outline(rx, ry).pixels;
  for (const auto& [dx, dy] : outline) PutPixel(static_cast<int>(cx + dx), static_cast<int>(cy + dy), c);
  if (ink != Ink::Plain) {  // the cells of the pixels drawn; the two cell heights as constants, as in ForgetText
    const auto bits = static_cast<uint8_t>(ink);
    const bool short_cells = model_.CellHeightPx() == 8;
    for (const auto& [dx, dy] : outline) {
      const int64_t x = cx + dx, y = cy + dy;
      if (x < viewport_.left || x > viewport_.right || y < viewport_.top || y > viewport_.bottom) continue;
      const auto ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
      model_.cell_ink[(short_cells ? uy / 8 : uy / 14) * kCols + ux / 8] |= bits;
    }
  }
  model_.Touch();
}

void GraphicsScreen::ClearViewport() {
  if (model_.mode == ScreenMode::Text) return;
  FillRect(viewport_.left, viewport_.top, viewport_.right, viewport_.bottom, 0);
  ForgetPartsWithin(viewport_);
  model_.Touch();
}

void GraphicsScreen::ClearAll() {
  if (model_.mode == ScreenMode::Text) return;
  // Only the character rows that hold anything (a cell not clear or a text mark): after the
  // wait screen of a plot, two rows.
  const size_t row_bytes = static_cast<size_t>(model_.width_px) * model_.CellHeightPx();
  for (size_t row = 0; row < kRows; ++row) {
    std::array<Cell, kCols>& cells = model_.grid[row];
    const bool* const clear = cell_clear_.data() + row * kCols;
    if (std::memchr(clear, false, kCols) == nullptr &&
        std::none_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.text; })) {
      continue;
    }
    std::memset(model_.pixels.data() + row_bytes * row, 0, row_bytes);
    for (Cell& cell : cells) cell.text = false;
  }
  cell_clear_.fill(true);
  ForgetParts();
  model_.Touch();
}

void GraphicsScreen::KeepFrame(const FrameBox& box) {
  std::vector<FrameBox>& frames = model_.frames;
  const auto same = [&](const FrameBox& f) {
    return f.left == box.left && f.top == box.top && f.right == box.right && f.bottom == box.bottom;
  };
  if (std::none_of(frames.begin(), frames.end(), same)) frames.push_back(box);  // a redrawn frame once
}

void GraphicsScreen::TagCells(int64_t left, int64_t top, int64_t right, int64_t bottom, Ink ink) {
  left = std::max<int64_t>(left, viewport_.left);
  right = std::min<int64_t>(right, viewport_.right);
  top = std::max<int64_t>(top, viewport_.top);
  bottom = std::min<int64_t>(bottom, viewport_.bottom);
  if (left > right || top > bottom) return;
  const int64_t h = model_.CellHeightPx();
  for (int64_t row = top / h; row <= bottom / h; ++row) {
    for (int64_t col = left / 8; col <= right / 8; ++col) {
      uint8_t& kinds = model_.cell_ink[static_cast<size_t>(row * kCols + col)];
      kinds = static_cast<uint8_t>(kinds | static_cast<uint8_t>(ink));
    }
  }
}

void GraphicsScreen::ForgetParts() {
  model_.frames.clear();
  model_.cell_ink.fill(0);
}

void GraphicsScreen::ForgetPartsWithin(const Viewport& area) {
  std::erase_if(model_.frames, [&](const FrameBox& f) {
    return f.left >= area.left && f.right <= area.right && f.top >= area.top && f.bottom <= area.bottom;
  });
  const int h = model_.CellHeightPx();
  // The cells whose every pixel lies inside.
  for (int row = (area.top + h - 1) / h; row < (area.bottom + 1) / h; ++row) {
    for (int col = (area.left + 7) / 8; col < (area.right + 1) / 8; ++col) model_.cell_ink[static_cast<size_t>(row * kCols + col)] = 0;
  }
}

namespace {

// Which glyphs light no pixel (the blank, NUL and a few more), per font.
template <size_t H>
std::array<bool, 256> BlankGlyphs(const uint8_t (&font)[256][H]) {
  std::array<bool, 256> blank{};
  for (size_t ch = 0; ch < 256; ++ch) blank[ch] = std::all_of(font[ch], font[ch] + H, [](uint8_t b) { return b == 0; });
  return blank;
}
const std::array<bool, 256>& BlankGlyphs8() {
  static const std::array<bool, 256> blank = BlankGlyphs(kFont8x8);
  return blank;
}
const std::array<bool, 256>& BlankGlyphs14() {
  static const std::array<bool, 256> blank = BlankGlyphs(kFont8x14);
  return blank;
}

}  // namespace

const std::array<bool, 256>& GraphicsScreen::BlankGlyphsInForce() const {
  return model_.CellHeightPx() == 8 ? BlankGlyphs8() : BlankGlyphs14();
}

void GraphicsScreen::MarkText(int row0, int col0, uint8_t ch) {
  const bool text = ch != ' ' && ch != 0;
  model_.grid[static_cast<size_t>(row0)][static_cast<size_t>(col0)].text = text;
}

void GraphicsScreen::PaintCell(int row0, int col0, uint8_t ch, uint64_t fg8, uint64_t bg8, bool blank) {
  bool& clear = CellClear(row0, col0);
  if (blank && clear) return;  // its pixels are 0 already
  clear = blank;
  model_.cell_ink[static_cast<size_t>(row0 * kCols + col0)] = 0;  // the cell is the glyph now
  const int h = model_.CellHeightPx();
  const uint8_t* glyph = h == 8 ? kFont8x8[ch] : kFont8x14[ch];
  // Each glyph row becomes its eight pixels at once: the row's byte picks a mask with 0xFF
  // where a pixel is lit, which selects between the colours repeated eight times.
  // The row pointer and stride are held locally: the stores could alias the model's fields.
  uint8_t* p = &model_.Pixel(8 * col0, h * row0);
  const size_t stride = static_cast<size_t>(model_.width_px);
  for (int r = 0; r < h; ++r, p += stride) {
    const uint64_t lit = kGlyphRowMasks[glyph[r]];
    const uint64_t eight = (lit & fg8) | (~lit & bg8);
    std::memcpy(p, &eight, sizeof eight);
  }
}

void GraphicsScreen::DrawCell(int row, int col, uint8_t ch, Colour fg, Colour bg) {
  if (model_.mode == ScreenMode::Text) return;
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw GraphicsError("DrawCell: cell outside the grid");
  }
  MarkText(row - 1, col - 1, ch);
  const uint8_t b = DrawColour(bg.attribute < 0 ? kBlack : bg);
  const uint8_t f = DrawColour(fg.attribute < 0 ? kBlack : fg);
  PaintCell(row - 1, col - 1, ch, f * kEachByte, b * kEachByte, b == 0 && BlankGlyphsInForce()[ch]);
  model_.Touch();
}

void GraphicsScreen::DrawCells(int row, int col, std::string_view chars, Colour fg) {
  if (model_.mode == ScreenMode::Text) return;
  const int count = static_cast<int>(chars.size());
  if (row < 1 || row > kRows || col < 1 || count > kCols + 1 - col) {
    throw GraphicsError("DrawCells: cells outside the grid");
  }
  const uint64_t fg8 = DrawColour(fg.attribute < 0 ? kBlack : fg) * kEachByte;
  const std::array<bool, 256>& blanks = BlankGlyphsInForce();
  for (int i = 0; i < count; ++i) {
    const auto ch = static_cast<uint8_t>(chars[static_cast<size_t>(i)]);
    MarkText(row - 1, col - 1 + i, ch);
    PaintCell(row - 1, col - 1 + i, ch, fg8, 0, blanks[ch]);
  }
  model_.Touch();
}

void GraphicsScreen::ScrollTextArea() {
  if (model_.mode == ScreenMode::Text) return;
  const size_t row_bytes = static_cast<size_t>(model_.width_px) * model_.CellHeightPx();
  uint8_t* base = model_.pixels.data();
  // Character rows 2..24 move up one row; row 24 is blanked; row 25 stays.
  std::memmove(base, base + row_bytes, row_bytes * (kTextAreaRows - 1));
  std::memset(base + row_bytes * (kTextAreaRows - 1), 0, row_bytes);
  std::copy(cell_clear_.begin() + kCols, cell_clear_.begin() + kCols * kTextAreaRows, cell_clear_.begin());
  std::fill(cell_clear_.begin() + kCols * (kTextAreaRows - 1), cell_clear_.begin() + kCols * kTextAreaRows, true);
  // The picture's parts go up with its pixels. A frame that reached row 25 is no longer one
  // box, and one that leaves the screen is gone.
  auto& kinds = model_.cell_ink;
  std::copy(kinds.begin() + kCols, kinds.begin() + kCols * kTextAreaRows, kinds.begin());
  std::fill(kinds.begin() + kCols * (kTextAreaRows - 1), kinds.begin() + kCols * kTextAreaRows, uint8_t{0});
  const int h = model_.CellHeightPx(), text_area_bottom = kTextAreaRows * h - 1;
  std::erase_if(model_.frames, [&](const FrameBox& f) { return f.bottom > text_area_bottom || f.bottom < h; });
  for (FrameBox& f : model_.frames) {
    f.top -= h;
    f.bottom -= h;
  }
  model_.Touch();
}

}  // namespace velmorance
