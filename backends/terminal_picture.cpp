#include "backends/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/cp437.h"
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

// The colour of a text cell that was drawn over since, as its attribute draws it (every
// colour but black is white in the 640 x 200 mode).
int TextColourOfAttribute(const ScreenModel& model, const Cell& cell) {
  if (model.mode == ScreenMode::Graphics640x200) return cell.fg != 0 ? 15 : 0;
  return std::min<int>(cell.fg, 15);
}

constexpr int kMostCellHeight = 14;

// A cell's pixels as the symbols need them: which hold ink (bit x of a row is pixel x from
// the left), which of those lie on a frame, and the colour drawn most.
struct CellInk {
  std::array<uint8_t, kMostCellHeight> rows{};
  std::array<uint8_t, kMostCellHeight> frame{};  // lit pixels of the model's frames
  int height = 0;
  int colour = 0;  // 0 when nothing is drawn

  bool HasFrame() const { return std::any_of(frame.begin(), frame.end(), [](uint8_t r) { return r != 0; }); }
  // Ink that is not the frame's: the data.
  bool HasData() const {
    for (size_t y = 0; y < rows.size(); ++y) {
      if (rows[y] & ~frame[y]) return true;
    }
    return false;
  }
  // The data's height from the cell's foot to its topmost pixel, in eighths of the cell
  // (rounded; 0 without data).
  int DataEighths() const {
    for (int y = 0; y < height; ++y) {
      if (rows[static_cast<size_t>(y)] & ~frame[static_cast<size_t>(y)]) return (16 * (height - y) + height) / (2 * height);
    }
    return 0;
  }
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

using CellInks = std::array<std::array<CellInk, kCols>, kRows>;

bool Lit(const ScreenModel& model, int x, int y) {
  return x >= 0 && y >= 0 && x < model.width_px && y < model.height_px && model.Pixel(x, y) != 0;
}

// The frames' pixels that are still lit, into the cells' frame rows.
void MarkFrames(const ScreenModel& model, CellInks& inks) {
  const int h = model.CellHeightPx();
  auto mark = [&](int x, int y) {
    if (!Lit(model, x, y)) return;
    CellInk& ink = inks[static_cast<size_t>(y / h)][static_cast<size_t>(x / 8)];
    ink.frame[static_cast<size_t>(y % h)] = static_cast<uint8_t>(ink.frame[static_cast<size_t>(y % h)] | 1u << (x % 8));
  };
  for (const FrameBox& f : model.frames) {
    const int x0 = std::max(f.left, 0), x1 = std::min(f.right, model.width_px - 1);
    const int y0 = std::max(f.top, 0), y1 = std::min(f.bottom, model.height_px - 1);
    for (int x = x0; x <= x1; ++x) {
      mark(x, f.top);
      mark(x, f.bottom);
    }
    for (int y = y0; y <= y1; ++y) {
      mark(f.left, y);
      mark(f.right, y);
    }
  }
}

// The arms of a line character: which edges of the cell its strokes reach.
enum Arm : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// How the frames cross a cell: the arms of their lines there, and the pixel column of an
// upright edge through it (-1 without one).
struct FrameCrossing {
  unsigned arms = 0;
  int upright_x = -1;
};

// A frame's edge reaches a side of the cell where it is lit up to the cell's edge and goes
// on lit beyond it; an edge that lies in the cell alone is a line across it.
FrameCrossing CrossingOf(const ScreenModel& model, int row, int col) {
  const int h = model.CellHeightPx();
  const int x0 = col * 8, x1 = x0 + 7, y0 = row * h, y1 = y0 + h - 1;
  FrameCrossing crossing;
  bool level = false, upright = false;
  for (const FrameBox& f : model.frames) {
    for (const int y : {f.top, f.bottom}) {
      const int from = std::max(f.left, x0), to = std::min(f.right, x1);
      if (y < y0 || y > y1 || from > to) continue;
      bool lit = false;
      for (int x = from; x <= to && !lit; ++x) lit = Lit(model, x, y);
      if (!lit) continue;
      level = true;
      if (f.left < x0 && Lit(model, x0, y) && Lit(model, x0 - 1, y)) crossing.arms |= kLeft;
      if (f.right > x1 && Lit(model, x1, y) && Lit(model, x1 + 1, y)) crossing.arms |= kRight;
    }
    for (const int x : {f.left, f.right}) {
      const int from = std::max(f.top, y0), to = std::min(f.bottom, y1);
      if (x < x0 || x > x1 || from > to) continue;
      bool lit = false;
      for (int y = from; y <= to && !lit; ++y) lit = Lit(model, x, y);
      if (!lit) continue;
      upright = true;
      crossing.upright_x = x - x0;
      if (f.top < y0 && Lit(model, x, y0) && Lit(model, x, y0 - 1)) crossing.arms |= kUp;
      if (f.bottom > y1 && Lit(model, x, y1) && Lit(model, x, y1 + 1)) crossing.arms |= kDown;
    }
  }
  // A line that ends in the cell on one side, or lies in it alone, is drawn across it.
  if (level && (crossing.arms & (kLeft | kRight)) == 0 && (crossing.arms & (kUp | kDown)) == 0) crossing.arms |= kLeft | kRight;
  if (upright && (crossing.arms & (kUp | kDown)) == 0 && (crossing.arms & (kLeft | kRight)) == 0) crossing.arms |= kUp | kDown;
  if (crossing.arms == kLeft || crossing.arms == kRight) crossing.arms = kLeft | kRight;
  if (crossing.arms == kUp || crossing.arms == kDown) crossing.arms = kUp | kDown;
  return crossing;
}

// A label's dash: the text '-' in a cell.
bool IsDash(const Cell& cell) { return cell.ch == '-'; }

// The arm that joins a label's dash to the upright frame edge of a cell without text: the
// dash in the text cell beside it, where its stroke reaches their common edge and the frame
// runs along that edge.
unsigned DashBeside(const ScreenModel& model, const CellInks& inks, int row, int col, int upright_x) {
  const auto& cells = model.grid[static_cast<size_t>(row)];
  if (upright_x == 7 && col + 1 < kCols && cells[static_cast<size_t>(col + 1)].text && IsDash(cells[static_cast<size_t>(col + 1)])) {
    const CellInk& beside = inks[static_cast<size_t>(row)][static_cast<size_t>(col + 1)];
    if (std::any_of(beside.rows.begin(), beside.rows.end(), [](uint8_t r) { return (r & 0x01) != 0; })) return kRight;
  }
  if (upright_x == 0 && col > 0 && cells[static_cast<size_t>(col - 1)].text && IsDash(cells[static_cast<size_t>(col - 1)])) {
    const CellInk& beside = inks[static_cast<size_t>(row)][static_cast<size_t>(col - 1)];
    if (std::any_of(beside.rows.begin(), beside.rows.end(), [](uint8_t r) { return (r & 0x80) != 0; })) return kLeft;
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

// The ASCII characters that draw data: no letter or digit, so that nothing in a plot reads
// as text, and none of the frames' lines - | +, so that no mark reads as a frame.
constexpr std::u32string_view kAsciiShapes = U"#_='.:/\\,\"^~`";

// A bar's height in a cell as the set draws it, from 1 (any ink) to 8 eighths: the lower
// eighth blocks; two halves; three ASCII steps.
char32_t BarOf(SymbolSet symbols, int eighths) {
  eighths = std::clamp(eighths, 1, 8);
  switch (symbols) {
    case SymbolSet::Sextants:
    case SymbolSet::Quadrants: return static_cast<char32_t>(0x2580 + eighths);  // U+2581..U+2588
    case SymbolSet::Halves: return eighths >= 6 ? U'\u2588' : U'\u2584';
    case SymbolSet::Ascii: return eighths >= 6 ? U'#' : eighths >= 4 ? U'=' : U'_';
  }
  return U'\u2588';
}

// The user's markers where colour cannot tell them apart: a character no data cell is drawn with.
char32_t MarkerOf(SymbolSet symbols) { return symbols == SymbolSet::Ascii ? U'*' : U'\u25CB'; }  // ○

}  // namespace

std::u32string SymbolsOf(SymbolSet symbols) {
  std::u32string out = U" ";
  if (symbols == SymbolSet::Ascii) {
    out += kAsciiShapes;
    out += U"-|+";
  } else {
    for (char32_t line : kLines) {
      if (line) out += line;
    }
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
  for (int eighths = 1; eighths <= 8; ++eighths) {
    if (out.find(BarOf(symbols, eighths)) == std::u32string::npos) out += BarOf(symbols, eighths);
  }
  out += MarkerOf(symbols);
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
  // Every cell's ink first: a dash beside a frame is told by its neighbour's pixels.
  auto inks = std::make_unique<CellInks>();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) (*inks)[static_cast<size_t>(row)][static_cast<size_t>(col)] = InkOf(model, row, col);
  }
  MarkFrames(model, *inks);
  const bool colourless = colours_ == TerminalColours::Two;
  auto line = [&](unsigned arms) { return symbols_ == SymbolSet::Ascii ? AsciiLine(arms) : kLines[arms]; };
  // The cells left to libchafa's ASCII match, by place.
  std::vector<std::pair<int, int>> to_match;
  std::vector<CellInk> unmatched;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const Cell& source = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
      TerminalCell& cell = cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
      const CellInk& ink = (*inks)[static_cast<size_t>(row)][static_cast<size_t>(col)];
      // A character of the program's text shows as itself, whatever was drawn over it since;
      // a label's dash that a frame runs through shows as the tee that joins the two.
      if (source.ch != ' ' && source.ch != 0) {
        if (source.text) {
          cell = TerminalCell{kCp437[source.ch], TerminalColourOf(TextColourOf(model, row, col), colours_), 0, true};
          continue;
        }
        const FrameCrossing crossing = IsDash(source) && ink.HasFrame() ? CrossingOf(model, row, col) : FrameCrossing{};
        if (crossing.arms != 0 && crossing.upright_x >= 0) {
          const unsigned dash = crossing.upright_x < 4 ? kRight : kLeft;  // the side the dash lies on
          cell = TerminalCell{line(crossing.arms | dash), TerminalColourOf(ink.colour, colours_), 0, false};
        } else {
          cell = TerminalCell{kCp437[source.ch], TerminalColourOf(TextColourOfAttribute(model, source), colours_), 0, true};
        }
        continue;
      }
      // Symbols are drawn in the foreground over the screen's black.
      cell.text = false;
      cell.bg = 0;
      cell.fg = colourless ? 7 : TerminalColourOf(ink.colour, colours_);
      if (ink.colour == 0) {
        cell.ch = U' ';
        continue;
      }
      const uint8_t kinds = model.cell_ink[static_cast<size_t>(row * kCols + col)];
      if (colourless && (kinds & static_cast<uint8_t>(Ink::Marker))) {
        cell.ch = MarkerOf(symbols_);
        continue;
      }
      const bool data = ink.HasData();
      if (data && (kinds & static_cast<uint8_t>(Ink::Bar))) {  // a bar wins over the frame it stands on
        cell.ch = BarOf(symbols_, ink.DataEighths());
        continue;
      }
      if (!data) {  // the frame's own cell: its line, corner or tee
        const FrameCrossing crossing = CrossingOf(model, row, col);
        const unsigned arms = crossing.arms | DashBeside(model, *inks, row, col, crossing.upright_x);
        if (arms != 0) {
          cell.ch = line(arms);
          continue;
        }
      }
      // Data, with the frame it shares the cell with: the blocks of all its ink.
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
