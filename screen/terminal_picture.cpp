#include "screen/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <map>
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

// The palette colour nearest to a colour libchafa made (an average where a symbol did not
// fit its pixels exactly).
int NearestPaletteIndex(uint32_t rgb) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = static_cast<long>((rgb >> 16) & 0xFF) - static_cast<long>((kPalette[i] >> 16) & 0xFF);
    const long dg = static_cast<long>((rgb >> 8) & 0xFF) - static_cast<long>((kPalette[i] >> 8) & 0xFF);
    const long db = static_cast<long>(rgb & 0xFF) - static_cast<long>(kPalette[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

ChafaSymbolTags TagsOf(SymbolSet symbols) {
  const int always = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID;
  switch (symbols) {
    case SymbolSet::Sextants: return static_cast<ChafaSymbolTags>(always | CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SEXTANT);
    case SymbolSet::Blocks: return static_cast<ChafaSymbolTags>(always | CHAFA_SYMBOL_TAG_HALF);
    case SymbolSet::Ascii: return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_ASCII);
  }
  return static_cast<ChafaSymbolTags>(always);
}

ChafaCanvasMode CanvasModeOf(TerminalColours colours) {
  switch (colours) {
    case TerminalColours::Sixteen: return CHAFA_CANVAS_MODE_TRUECOLOR;  // mapped back onto the palette
    case TerminalColours::Eight: return CHAFA_CANVAS_MODE_INDEXED_8;
    case TerminalColours::Two: return CHAFA_CANVAS_MODE_FGBG;
  }
  return CHAFA_CANVAS_MODE_FGBG;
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

// The grid of parts a symbol set draws a cell in: sextants 2 x 3, half blocks 2 x 2; ASCII
// characters are matched on the sextants' grid too (their shapes come out clearest so).
struct SymbolGrid {
  int cols, rows;
};

SymbolGrid GridOf(SymbolSet symbols) {
  switch (symbols) {
    case SymbolSet::Sextants: return {2, 3};
    case SymbolSet::Blocks: return {2, 2};
    case SymbolSet::Ascii: return {2, 3};
  }
  return {2, 3};
}

// Best matches alone lose the plots' one-pixel frames and ticks wherever they do not lie on a
// symbol's edge (a blank is the nearer match). So a part of the grid with any pixel drawn in
// it is filled with the colour drawn most there, before libchafa matches the cell.
void SpreadOverGrid(std::string& cell, int cell_height, SymbolGrid grid) {
  for (int gy = 0; gy < grid.rows; ++gy) {
    const int y0 = gy * cell_height / grid.rows, y1 = (gy + 1) * cell_height / grid.rows;
    for (int gx = 0; gx < grid.cols; ++gx) {
      const int x0 = gx * 8 / grid.cols, x1 = (gx + 1) * 8 / grid.cols;
      std::array<int, 16> count{};
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ++count[static_cast<uint8_t>(cell[static_cast<size_t>(y * 8 + x)]) & 15];
      }
      int colour = 0;
      for (int c = 1; c < 16; ++c) {
        if (count[c] > 0 && (colour == 0 || count[c] > count[colour])) colour = c;
      }
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) cell[static_cast<size_t>(y * 8 + x)] = static_cast<char>(colour);
      }
    }
  }
}

}  // namespace

uint8_t TerminalColourOf(int palette_index, TerminalColours colours) {
  const uint8_t ansi = kAnsiOfPalette[static_cast<size_t>(palette_index & 15)];
  if (colours == TerminalColours::Sixteen) return ansi;
  // Eight colours: the bright colours as their plain forms; dark grey as grey, not black.
  return palette_index == 8 ? 7 : ansi & 7;
}

// libchafa matches each cell on its own pixels alone (no scaling, no dithering), so a
// pattern of pixels seen once needs no second match: plots repeat few patterns (blank, frame,
// bar), and a redraw after a move matches only the patterns that are new. The patterns to
// match are packed into a canvas of as many 80-cell rows as they need.
struct SymbolPicture::Chafa {
  struct Match {
    char32_t ch;
    int fg, bg;  // libchafa's raw colours
  };
  static constexpr size_t kMostPatterns = 8192;  // the cache starts again beyond this

  ChafaSymbolMap* symbols = nullptr;
  SymbolGrid grid{0, 0};
  ChafaCanvasMode mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  std::map<std::pair<int, int>, ChafaCanvas*> canvases;  // by cell height and rows
  std::unordered_map<std::string, Match> matched;         // by the cell's palette indices
  std::vector<uint8_t> rgba;

  ~Chafa() {
    for (auto& [key, canvas] : canvases) chafa_canvas_unref(canvas);
    if (symbols) chafa_symbol_map_unref(symbols);
  }

  ChafaCanvas* Canvas(int cell_height, int rows) {
    ChafaCanvas*& canvas = canvases[{cell_height, rows}];
    if (canvas) return canvas;
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, kCols, rows);
    chafa_canvas_config_set_cell_geometry(config, 8, cell_height);
    chafa_canvas_config_set_canvas_mode(config, mode);
    chafa_canvas_config_set_symbol_map(config, symbols);
    // The pixels are already in the screen's colours: no dithering, no colour stretching.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_work_factor(config, 0.2f);
    // Symbols in the colour of what was drawn, over the screen's black: a bar is a block, not
    // a blank in a coloured background, also where only the characters are read.
    chafa_canvas_config_set_fg_only_enabled(config, TRUE);
    chafa_canvas_config_set_bg_color(config, 0x000000);
    canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    return canvas;
  }

  // Matches the patterns (each 8 x cell_height palette indices) and remembers the results.
  void MatchNew(const std::vector<const std::string*>& patterns, int cell_height) {
    static const auto palette = RgbaPalette();
    const int rows = static_cast<int>((patterns.size() + kCols - 1) / kCols);
    const int width = kCols * 8, height = rows * cell_height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < patterns.size(); ++i) {
      const int x0 = static_cast<int>(i % kCols) * 8, y0 = static_cast<int>(i / kCols) * cell_height;
      const std::string& p = *patterns[i];
      for (int y = 0; y < cell_height; ++y) {
        uint8_t* out = &rgba[(static_cast<size_t>(y0 + y) * width + x0) * 4];
        for (int x = 0; x < 8; ++x, out += 4) {
          const auto& c = palette[static_cast<uint8_t>(p[static_cast<size_t>(y * 8 + x)]) & 15];
          std::copy(c.begin(), c.end(), out);
        }
      }
    }
    ChafaCanvas* canvas = Canvas(cell_height, rows);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
    for (size_t i = 0; i < patterns.size(); ++i) {
      const int col = static_cast<int>(i % kCols), row = static_cast<int>(i / kCols);
      Match m{chafa_canvas_get_char_at(canvas, col, row), 0, 0};
      chafa_canvas_get_raw_colors_at(canvas, col, row, &m.fg, &m.bg);
      matched[*patterns[i]] = m;
    }
  }
};

SymbolPicture::SymbolPicture(SymbolSet symbols, TerminalColours colours)
    : chafa_(std::make_unique<Chafa>()), colours_(colours) {
  chafa_->symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(chafa_->symbols, TagsOf(symbols));
  chafa_->mode = CanvasModeOf(colours);
  chafa_->grid = GridOf(symbols);
}

SymbolPicture::~SymbolPicture() = default;

void SymbolPicture::Convert(const ScreenModel& model, TerminalCells& cells) {
  const int h = model.CellHeightPx();
  if (chafa_->matched.size() > Chafa::kMostPatterns) chafa_->matched.clear();

  // Each cell's pixels as a pattern; the ones never seen are matched together.
  std::array<std::array<std::string, kCols>, kRows> patterns;
  std::vector<const std::string*> unseen;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      if (model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)].text) continue;
      std::string& p = patterns[static_cast<size_t>(row)][static_cast<size_t>(col)];
      p.resize(static_cast<size_t>(8 * h));
      for (int y = 0; y < h; ++y) {
        const uint8_t* line = &model.pixels[static_cast<size_t>(row * h + y) * model.width_px + col * 8];
        std::copy(line, line + 8, p.begin() + y * 8);
      }
      SpreadOverGrid(p, h, chafa_->grid);
      if (!chafa_->matched.count(p)) {
        chafa_->matched[p] = {};  // claimed, so that a pattern seen twice is matched once
        unseen.push_back(&p);
      }
    }
  }
  if (!unseen.empty()) chafa_->MatchNew(unseen, h);

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const Cell& source = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
      TerminalCell& cell = cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
      if (source.text) {
        cell = TerminalCell{kCp437[source.ch], TerminalColourOf(TextColourOf(model, row, col), colours_), 0, true};
        continue;
      }
      const Chafa::Match& m = chafa_->matched.at(patterns[static_cast<size_t>(row)][static_cast<size_t>(col)]);
      cell.ch = m.ch;
      cell.text = false;
      // Symbols are drawn in the foreground over the screen's black (libchafa's fg-only mode).
      cell.bg = 0;
      if (colours_ == TerminalColours::Sixteen) {
        cell.fg = m.fg < 0 ? 0 : TerminalColourOf(NearestPaletteIndex(static_cast<uint32_t>(m.fg)), colours_);
      } else if (colours_ == TerminalColours::Eight) {
        cell.fg = static_cast<uint8_t>(std::clamp(m.fg, 0, 7));
      } else {
        cell.fg = 7;
        cell.bg = 0;
      }
    }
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
  if (place.cols <= 0 || place.rows <= 0 || model.mode == 0) return {};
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
