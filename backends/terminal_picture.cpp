#include "backends/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <bit>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "screen/cp437.h"
#include "screen/render.h"

namespace velmorance {

namespace {

// The ANSI number of each palette colour: the palette counts blue, green, cyan, red, magenta,
// brown, grey; ANSI red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<uint8_t, 16> kAnsiOfPalette = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The palette as the RGBA bytes libchafa reads.
std::array<std::array<uint8_t, 4>, 16> RgbaPalette() {
  std::array<std::array<uint8_t, 4>, 16> rgba{};
  for (size_t i = 0; i < kPalette.size(); ++i) {
    const uint32_t c = kPalette[i];
    rgba[i] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0xFF};
  }
  return rgba;
}

void ToRgba(const ScreenModel& model, std::vector<uint8_t>& rgba) {
  static const auto palette = RgbaPalette();
  rgba.resize(model.pixels.size() * 4);
  uint8_t* out = rgba.data();
  for (uint8_t p : model.pixels) {
    const auto& c = palette[p & 15];
    std::copy(c.begin(), c.end(), out);
    out += 4;
  }
}

// The colour a text cell was drawn in: its glyph's pixels (every other pixel is 0).
int TextColourOf(const ScreenModel& model, int row, int col) {
  const int h = model.CellHeightPx();
  for (int y = row * h; y < (row + 1) * h; ++y) {
    for (int x = col * 8; x < col * 8 + 8; ++x) {
      if (model.Pixel(x, y) != 0) return model.Pixel(x, y);
    }
  }
  return 0;
}

constexpr int kMostCellHeight = 14;

// A cell's pixels as the symbols need them: which hold ink (bit x of a row is pixel x from
// the left), and the colour drawn most.
struct CellInk {
  std::array<uint8_t, kMostCellHeight> rows{};
  int height = 0;
  int colour = 0;  // 0 when nothing is drawn
};

CellInk InkOf(const ScreenModel& model, int row, int col) {
  CellInk ink;
  ink.height = model.CellHeightPx();
  std::array<int, 16> count{};
  for (int y = 0; y < ink.height; ++y) {
    const uint8_t* line = &model.pixels[static_cast<size_t>(row * ink.height + y) * model.width_px + col * 8];
    uint8_t bits = 0;
    for (int x = 0; x < 8; ++x) {
      const int p = line[x] & 15;
      if (p == 0) continue;
      bits = static_cast<uint8_t>(bits | (1u << x));
      ++count[static_cast<size_t>(p)];
    }
    ink.rows[static_cast<size_t>(y)] = bits;
  }
  for (int c = 1; c < 16; ++c) {
    if (count[static_cast<size_t>(c)] > 0 && (ink.colour == 0 || count[static_cast<size_t>(c)] > count[static_cast<size_t>(ink.colour)])) {
      ink.colour = c;
    }
  }
  return ink;
}

// One or two neighbouring columns or rows (bit x for column x, bit y for row y): a line thin
// enough to be drawn as a line character.
bool Thin(unsigned bits) {
  if (bits == 0) return false;
  const unsigned run = bits >> std::countr_zero(bits);
  return run == 1 || run == 3;
}

// The arms of a thin straight line through the cell: each reaches an edge of the cell.
enum Arm : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// The ink of the neighbouring cells next to this one's edges: the rows of the left and the
// right cell where a horizontal line goes on from the edge (bit y for row y), the row above
// and the row below.
struct EdgeInk {
  uint16_t left = 0, right = 0;
  uint8_t above = 0, below = 0;
};

// Which arms the cell's ink is, or 0 when it is not a line of two arms or more: a vertical
// band of one or two columns (v, none for a horizontal line alone) and horizontal arms of
// one or two rows, each arm running to its edge. Frames, corners and tees (a frame
// with its ticks) come out so, marks and slopes do not. An arm on the cell's edge lies in the
// neighbour only: a corner there is told by the line going on in the neighbouring cell. A
// vertical line that reaches the cell's top or bottom goes on in the cell beyond, or it is
// the end of a mark's stroke, not a line.
unsigned LineArmsWith(const CellInk& ink, const EdgeInk& edges, uint8_t v) {
  const int h = ink.height;
  const auto& rows = ink.rows;
  int first = 0, last = h - 1;
  while (rows[static_cast<size_t>(first)] == 0) ++first;
  while (rows[static_cast<size_t>(last)] == 0) --last;
  if (v == 0) {
    // A horizontal band alone: across the cell, or ending in it where a vertical line goes
    // on from its end in the cell above or below.
    const uint16_t band_rows = static_cast<uint16_t>(((1u << (last - first + 1)) - 1) << first);
    const uint8_t band = rows[static_cast<size_t>(first)];
    if (!Thin(band_rows)) return 0;
    for (int y = first; y <= last; ++y) {
      if (rows[static_cast<size_t>(y)] != band) return 0;
    }
    const unsigned run = static_cast<unsigned>(band) >> std::countr_zero(band);
    if ((run & (run + 1)) != 0) return 0;  // not one run of pixels
    const bool to_left = band & 0x01, to_right = band & 0x80;
    if (to_left && to_right) return kLeft | kRight;
    if (!to_left && !to_right) return 0;
    if (to_left ? (edges.left & band_rows) != band_rows : (edges.right & band_rows) != band_rows) return 0;
    // The pixel where it ends, and the vertical line that may go on from there.
    const uint8_t tip = to_left ? static_cast<uint8_t>(0x80 >> std::countl_zero(band)) : static_cast<uint8_t>(band & -band);
    unsigned arms = to_left ? kLeft : kRight;
    if (first == 0 && (edges.above & tip)) arms |= kUp;
    if (last == h - 1 && (edges.below & tip)) arms |= kDown;
    return std::popcount(arms) >= 2 ? arms : 0;
  }
  const uint8_t left = static_cast<uint8_t>((v & -v) - 1);                               // the columns left of it
  const uint8_t right = static_cast<uint8_t>(~((1u << (8 - std::countl_zero(v))) - 1));  // right of it
  // The rows of the horizontal arms: drawn in the cell, or in the neighbour beside a band
  // on the cell's edge.
  uint16_t left_rows = 0, right_rows = 0;
  for (int y = first; y <= last; ++y) {
    const uint8_t r = rows[static_cast<size_t>(y)];
    if ((r & v) != v) return 0;
    const uint8_t rest = r & static_cast<uint8_t>(~v);
    // An arm drawn in the cell reaches its edge, or stops one pixel short of it (a tick).
    auto arm = [&](uint8_t part, uint8_t edge_pixel) -> uint8_t {
      const uint8_t got = rest & part;
      if (got == part) return part;
      if (std::popcount(part) >= 3 && got == (part & static_cast<uint8_t>(~edge_pixel))) return got;
      return 0;
    };
    const uint8_t l_part = left != 0 ? arm(left, 0x01) : 0, r_part = right != 0 ? arm(right, 0x80) : 0;
    const bool l = left != 0 ? l_part != 0 : (edges.left >> y & 1) != 0;
    const bool rr = right != 0 ? r_part != 0 : (edges.right >> y & 1) != 0;
    if (rest != (l_part | r_part)) return 0;
    if (l) left_rows = static_cast<uint16_t>(left_rows | 1u << y);
    if (rr) right_rows = static_cast<uint16_t>(right_rows | 1u << y);
  }
  // A neighbour's line along the whole edge (a line two cells thick) is no arm.
  if (left == 0 && !Thin(left_rows)) left_rows = 0;
  if (right == 0 && !Thin(right_rows)) right_rows = 0;
  if ((left_rows && !Thin(left_rows)) || (right_rows && !Thin(right_rows))) return 0;
  unsigned arms = (left_rows ? unsigned{kLeft} : 0u) | (right_rows ? unsigned{kRight} : 0u);
  const uint16_t band = left_rows | right_rows;
  const int top = band ? std::countr_zero(band) : h, bottom = band ? 15 - std::countl_zero(band) : -1;
  const bool goes_up = (edges.above & v) == v, goes_down = (edges.below & v) == v;
  if (first < top) {
    if (first != 0 || !goes_up) return 0;
    arms |= kUp;
  } else if (first == 0 && goes_up) {
    arms |= kUp;
  }
  if (last > bottom) {
    if (last != h - 1 || !goes_down) return 0;
    arms |= kDown;
  } else if (last == h - 1 && goes_down) {
    arms |= kDown;
  }
  return std::popcount(arms) >= 2 ? arms : 0;
}

unsigned LineArms(const CellInk& ink, const EdgeInk& edges) {
  if (ink.colour == 0) return 0;
  // The vertical band's columns, as a row where it passes alone: the cell's first or last,
  // or the row it comes in by from the cell above or below.
  const uint8_t candidates[] = {ink.rows[0], ink.rows[static_cast<size_t>(ink.height - 1)], 0};
  for (uint8_t v : candidates) {
    if (v != 0 && !Thin(v)) continue;
    if (const unsigned arms = LineArmsWith(ink, edges, v)) return arms;
  }
  return 0;
}

// The line character of each combination of arms (0: none).
constexpr std::array<char32_t, 16> kLines = {
    0, 0, 0, U'\u2500', 0, U'\u2518', U'\u2514', U'\u2534',  // ─ ┘ └ ┴
    0, U'\u2510', U'\u250C', U'\u252C', U'\u2502', U'\u2524', U'\u251C', U'\u253C',  // ┐ ┌ ┬ │ ┤ ├ ┼
};

char32_t AsciiLine(unsigned arms) {
  if (arms == (kLeft | kRight)) return U'-';
  if (arms == (kUp | kDown)) return U'|';
  return U'+';
}

// The quadrants lit, as bits: top left 1, top right 2, bottom left 4, bottom right 8.
unsigned QuadrantsOf(const CellInk& ink) {
  unsigned top = 0, bottom = 0;
  for (int y = 0; y < ink.height; ++y) (y < ink.height / 2 ? top : bottom) |= ink.rows[static_cast<size_t>(y)];
  return ((top & 0x0F) ? 1u : 0u) | ((top & 0xF0) ? 2u : 0u) | ((bottom & 0x0F) ? 4u : 0u) | ((bottom & 0xF0) ? 8u : 0u);
}

constexpr std::array<char32_t, 16> kQuadrants = {
    U' ', U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};

// The half (or whole) block that covers the lit quadrants: a part on its own lights its row,
// as the plots' marks are short horizontal strokes.
constexpr std::array<char32_t, 16> kHalves = {
    U' ', U'\u2580', U'\u2580', U'\u2580', U'\u2584', U'\u258C', U'\u2588', U'\u2588',
    U'\u2584', U'\u2588', U'\u2590', U'\u2588', U'\u2584', U'\u2588', U'\u2588', U'\u2588',
};

// The sextants lit (2 x 3 parts, bit 2 * row + column) as the character that shows them.
char32_t SextantOf(const CellInk& ink) {
  unsigned parts = 0;
  for (int y = 0; y < ink.height; ++y) {
    const uint8_t r = ink.rows[static_cast<size_t>(y)];
    const int third = y * 3 / ink.height;
    if (r & 0x0F) parts |= 1u << (2 * third);
    if (r & 0xF0) parts |= 2u << (2 * third);
  }
  // U+1FB00.. counts the 64 patterns in order, leaving out blank, full and the two columns,
  // which are U+0020, U+2588, U+258C and U+2590.
  switch (parts) {
    case 0: return U' ';
    case 63: return U'\u2588';
    case 21: return U'\u258C';
    case 42: return U'\u2590';
    default: return static_cast<char32_t>(0x1FB00 + parts - 1 - (parts > 21) - (parts > 42));
  }
}

// The ASCII characters that draw: no letter or digit, so that nothing in a plot reads as text.
constexpr std::u32string_view kAsciiShapes = U"#|-_='.:+/\\,\"^~`";

}  // namespace

std::u32string SymbolsOf(SymbolSet symbols) {
  std::u32string out = U" ";
  if (symbols == SymbolSet::Ascii) {
    out += kAsciiShapes;
    return out;
  }
  for (char32_t line : kLines) {
    if (line) out += line;
  }
  switch (symbols) {
    case SymbolSet::Sextants:
      out += U"\u258C\u2590\u2588";
      for (char32_t c = 0x1FB00; c <= 0x1FB3B; ++c) out += c;
      break;
    case SymbolSet::Quadrants: out.append(kQuadrants.begin() + 1, kQuadrants.end()); break;
    case SymbolSet::Halves: out += U"\u2580\u2584\u258C\u2590\u2588"; break;
    case SymbolSet::Ascii: break;
  }
  return out;
}

uint8_t TerminalColourOf(int palette_index, TerminalColours colours) {
  const uint8_t ansi = kAnsiOfPalette[static_cast<size_t>(palette_index & 15)];
  if (colours == TerminalColours::Sixteen) return ansi;
  // Eight colours: the bright colours as their plain forms; dark grey as grey, not black.
  return palette_index == 8 ? 7 : ansi & 7;
}

// ASCII characters have irregular shapes, so the one nearest to a cell's pixels is what
// libchafa's matching finds (the block sets need no match: their parts are lit by rule).
// Best matches alone lose the plots' one-pixel marks wherever they do not lie on a glyph's
// stroke, so each part of a 2 x 3 grid with any ink is inked whole before the match.
// libchafa matches each cell on its own pixels alone (no scaling, no dithering), so a
// pattern seen once needs no second match: plots repeat few patterns, and a redraw after a
// move matches only the new ones. The patterns are packed into a canvas of 80-cell rows.
struct SymbolPicture::AsciiMatcher {
  static constexpr size_t kMostPatterns = 8192;  // the cache starts again beyond this

  ChafaSymbolMap* symbols = nullptr;
  std::map<std::pair<int, int>, ChafaCanvas*> canvases;  // by cell height and rows
  std::unordered_map<std::string, char32_t> matched;     // by the cell's ink as 0 and 1
  std::vector<uint8_t> rgba;

  AsciiMatcher() {
    symbols = chafa_symbol_map_new();
    for (char32_t c : kAsciiShapes) chafa_symbol_map_add_by_range(symbols, c, c);
    chafa_symbol_map_add_by_range(symbols, U' ', U' ');
  }
  ~AsciiMatcher() {
    for (auto& [key, canvas] : canvases) chafa_canvas_unref(canvas);
    chafa_symbol_map_unref(symbols);
  }
  AsciiMatcher(const AsciiMatcher&) = delete;
  AsciiMatcher& operator=(const AsciiMatcher&) = delete;

  ChafaCanvas* Canvas(int cell_height, int rows) {
    ChafaCanvas*& canvas = canvases[{cell_height, rows}];
    if (canvas) return canvas;
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, kCols, rows);
    chafa_canvas_config_set_cell_geometry(config, 8, cell_height);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 0.2f);
    chafa_canvas_config_set_fg_only_enabled(config, TRUE);
    chafa_canvas_config_set_fg_color(config, 0xFFFFFF);
    chafa_canvas_config_set_bg_color(config, 0x000000);
    canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    return canvas;
  }

  // The cell's ink spread over the grid, one byte (0 or 1) a pixel.
  static std::string Pattern(const CellInk& ink) {
    std::string p(static_cast<size_t>(8 * ink.height), '\0');
    for (int gy = 0; gy < 3; ++gy) {
      const int y0 = gy * ink.height / 3, y1 = (gy + 1) * ink.height / 3;
      uint8_t bits = 0;
      for (int y = y0; y < y1; ++y) bits |= ink.rows[static_cast<size_t>(y)];
      for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < 8; ++x) p[static_cast<size_t>(y * 8 + x)] = (bits & (x < 4 ? 0x0F : 0xF0)) ? 1 : 0;
      }
    }
    return p;
  }

  void MatchNew(const std::vector<const std::string*>& patterns, int cell_height) {
    const int rows = static_cast<int>((patterns.size() + kCols - 1) / kCols);
    const int width = kCols * 8, height = rows * cell_height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < patterns.size(); ++i) {
      const int x0 = static_cast<int>(i % kCols) * 8, y0 = static_cast<int>(i / kCols) * cell_height;
      const std::string& p = *patterns[i];
      for (int y = 0; y < cell_height; ++y) {
        uint8_t* out = &rgba[(static_cast<size_t>(y0 + y) * width + x0) * 4];
        for (int x = 0; x < 8; ++x, out += 4) {
          const uint8_t v = p[static_cast<size_t>(y * 8 + x)] ? 0xFF : 0x00;
          out[0] = out[1] = out[2] = v;
          out[3] = 0xFF;
        }
      }
    }
    ChafaCanvas* canvas = Canvas(cell_height, rows);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
    for (size_t i = 0; i < patterns.size(); ++i) {
      char32_t ch = chafa_canvas_get_char_at(canvas, static_cast<int>(i % kCols), static_cast<int>(i / kCols));
      // A cell with ink never shows blank, though a blank may be the nearest match.
      if (ch == U' ' && patterns[i]->find('\1') != std::string::npos) ch = U'.';
      matched[*patterns[i]] = ch;
    }
  }

  // The characters of the cells in the list (their ink in the same order).
  void Match(const std::vector<CellInk>& inks, std::vector<char32_t>& out) {
    if (matched.size() > kMostPatterns) matched.clear();
    std::vector<std::string> patterns;
    patterns.reserve(inks.size());
    std::vector<const std::string*> unseen;
    for (const CellInk& ink : inks) patterns.push_back(Pattern(ink));
    for (const std::string& p : patterns) {
      if (matched.emplace(p, U' ').second) unseen.push_back(&p);  // claimed: a pattern seen twice is matched once
    }
    if (!unseen.empty()) MatchNew(unseen, inks.front().height);
    out.clear();
    for (const std::string& p : patterns) out.push_back(matched.at(p));
  }
};

SymbolPicture::SymbolPicture(SymbolSet symbols, TerminalColours colours) : symbols_(symbols), colours_(colours) {
  if (symbols == SymbolSet::Ascii) ascii_ = std::make_unique<AsciiMatcher>();
}

SymbolPicture::~SymbolPicture() = default;

void SymbolPicture::Convert(const ScreenModel& model, TerminalCells& cells) {
  // Every cell's ink first: a line's corner on a cell's edge is told by its neighbours.
  std::array<std::array<CellInk, kCols>, kRows> inks;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) inks[static_cast<size_t>(row)][static_cast<size_t>(col)] = InkOf(model, row, col);
  }
  auto ink_at = [&](int row, int col) -> const CellInk* {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return nullptr;
    return &inks[static_cast<size_t>(row)][static_cast<size_t>(col)];
  };
  // The cells left to libchafa's ASCII match, by place.
  std::vector<std::pair<int, int>> to_match;
  std::vector<CellInk> unmatched;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const Cell& source = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
      TerminalCell& cell = cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
      if (source.text) {
        cell = TerminalCell{kCp437[source.ch], TerminalColourOf(TextColourOf(model, row, col), colours_), 0, true};
        continue;
      }
      const CellInk& ink = *ink_at(row, col);
      // Symbols are drawn in the foreground over the screen's black.
      cell.text = false;
      cell.bg = 0;
      cell.fg = colours_ == TerminalColours::Two ? 7 : TerminalColourOf(ink.colour, colours_);
      if (ink.colour == 0) {
        cell.ch = U' ';
        continue;
      }
      EdgeInk edges;
      if (const CellInk* above = ink_at(row - 1, col)) edges.above = above->rows[static_cast<size_t>(above->height - 1)];
      if (const CellInk* below = ink_at(row + 1, col)) edges.below = below->rows[0];
      const CellInk* left = ink_at(row, col - 1);
      const CellInk* right = ink_at(row, col + 1);
      // A horizontal line goes on beside the cell where the neighbour's row starts with a
      // run of half a cell or more (a mark's last pixel is no line) ...
      for (int y = 0; y < ink.height; ++y) {
        if (left && (left->rows[static_cast<size_t>(y)] & 0xF0) == 0xF0) edges.left = static_cast<uint16_t>(edges.left | 1u << y);
        if (right && (right->rows[static_cast<size_t>(y)] & 0x0F) == 0x0F) edges.right = static_cast<uint16_t>(edges.right | 1u << y);
      }
      // ... and is one thin line there, not the edge of a filled bar.
      if (!Thin(edges.left)) edges.left = 0;
      if (!Thin(edges.right)) edges.right = 0;
      if (const unsigned arms = LineArms(ink, edges)) {
        cell.ch = symbols_ == SymbolSet::Ascii ? AsciiLine(arms) : kLines[arms];
        continue;
      }
      switch (symbols_) {
        case SymbolSet::Sextants: cell.ch = SextantOf(ink); break;
        case SymbolSet::Quadrants: cell.ch = kQuadrants[QuadrantsOf(ink)]; break;
        case SymbolSet::Halves: cell.ch = kHalves[QuadrantsOf(ink)]; break;
        case SymbolSet::Ascii:
          to_match.emplace_back(row, col);
          unmatched.push_back(ink);
          break;
      }
    }
  }
  if (unmatched.empty()) return;
  std::vector<char32_t> matched;
  ascii_->Match(unmatched, matched);
  for (size_t i = 0; i < to_match.size(); ++i) {
    cells[static_cast<size_t>(to_match[i].first)][static_cast<size_t>(to_match[i].second)].ch = matched[i];
  }
}

ImagePlace FitPicture(int cols, int rows, int cell_width_px, int cell_height_px) {
  ImagePlace place;
  if (cols <= 0 || rows <= 1 || cell_width_px <= 0 || cell_height_px <= 0) return place;
  const long width = static_cast<long>(cols) * cell_width_px;
  const long height = static_cast<long>(rows - 1) * cell_height_px;
  // The largest 4:3 rectangle inside, then the whole cells it covers.
  const long h = std::min(height, width * 3 / 4);
  const long w = h * 4 / 3;
  place.cols = static_cast<int>(w / cell_width_px);
  place.rows = static_cast<int>(h / cell_height_px);
  place.col = (cols - place.cols) / 2;
  place.row = (rows - 1 - place.rows) / 2;
  place.cell_width_px = cell_width_px;
  place.cell_height_px = cell_height_px;
  return place;
}

struct PixelPicture::Chafa {
  ChafaPixelMode pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
  ChafaTermInfo* term_info = nullptr;
  std::vector<uint8_t> rgba;

  ~Chafa() {
    if (term_info) chafa_term_info_unref(term_info);
  }
};

PixelPicture::PixelPicture(ImageProtocol protocol) : chafa_(std::make_unique<Chafa>()) {
  switch (protocol) {
    case ImageProtocol::Sixel: chafa_->pixel_mode = CHAFA_PIXEL_MODE_SIXELS; break;
    case ImageProtocol::Kitty: chafa_->pixel_mode = CHAFA_PIXEL_MODE_KITTY; break;
    case ImageProtocol::Iterm2: chafa_->pixel_mode = CHAFA_PIXEL_MODE_ITERM2; break;
  }
  // libchafa's own sequences for the protocol: its fallback knows them all.
  // A new term info of the library's own (transfer full): released with the picture.
  chafa_->term_info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

PixelPicture::~PixelPicture() = default;

std::string PixelPicture::Encode(const ScreenModel& model, const ImagePlace& place) {
  if (place.cols <= 0 || place.rows <= 0 || model.mode == ScreenMode::Text) return {};
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, place.cols, place.rows);
  chafa_canvas_config_set_cell_geometry(config, place.cell_width_px, place.cell_height_px);
  chafa_canvas_config_set_pixel_mode(config, chafa_->pixel_mode);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  ToRgba(model, chafa_->rgba);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, chafa_->rgba.data(), model.width_px,
                               model.height_px, model.width_px * 4);
  GString* printed = chafa_canvas_print(canvas, chafa_->term_info);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  return out;
}

}  // namespace velmorance
