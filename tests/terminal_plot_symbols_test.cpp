// Every plot screen of the golden replays as a terminal without images draws it, in every
// symbol set: only the set's own symbols, line characters only in cells where a frame's
// pixels are, every frame cell without data drawn as its line, corner or tee, the program's
// text as itself, each volume cell as tall as the bars' ink in it; and on a terminal without
// colours the user's markers in a character that no other cell of the plot is drawn with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal_picture.h"
#include "base/cp437.h"
#include "screen/headless.h"
#include "screen/settings.h"
#include "shell/shell.h"
#include "support/golden_cases.h"
#include "support/screen_values.h"

namespace velmorance {
namespace {

using testing::Data;
using testing::GoldenCase;

// The graphics screens of a golden replay: the run of its keys on the headless backend, as the
// replay tool makes it, with each screen kept before a key is taken.
std::vector<ScreenModel> PlotScreens(const GoldenCase& c) {
  testing::TempDir data;
  std::string dir = VELMORANCE_DEMO_DIR;
  if (c.data == Data::Fixture) testing::WriteFixture(data.path());
  if (c.data == Data::Years1982To2026) testing::WriteYears1982To2026(data.path());
  if (c.data != Data::Demo) dir = data.path().string();
  std::set<ScreenMode> modes;
  for (ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350}) {
    if (AdapterShowsMode(ParseAdapter(c.adapter).value(), mode)) modes.insert(mode);
  }
  HeadlessBackend backend(ParseKeyScript(c.keys), modes);
  backend.KeepSnapshots(true);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) return {};
  RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  if (chdir(cwd) != 0) return {};
  std::vector<ScreenModel> plots;
  for (const ScreenModel& m : backend.snapshots()) {
    if (m.mode != ScreenMode::Text && !m.frames.empty()) plots.push_back(m);
  }
  return plots;
}

// The pixels of one cell: lit, and lit on a frame's outline (bit x for pixel x of a row).
struct CellPixels {
  std::vector<uint8_t> lit, frame;
  bool AnyFrame() const { return Any(frame); }
  bool AnyData() const {
    for (size_t y = 0; y < lit.size(); ++y) {
      if (lit[y] & ~frame[y]) return true;
    }
    return false;
  }
  static bool Any(const std::vector<uint8_t>& rows) {
    for (uint8_t r : rows) {
      if (r) return true;
    }
    return false;
  }
};

bool OnOutline(const FrameBox& f, int x, int y) {
  const bool level = (y == f.top || y == f.bottom) && x >= f.left && x <= f.right;
  const bool upright = (x == f.left || x == f.right) && y >= f.top && y <= f.bottom;
  return level || upright;
}

CellPixels PixelsOf(const ScreenModel& m, int row, int col) {
  const int h = m.CellHeightPx();
  CellPixels p{std::vector<uint8_t>(static_cast<size_t>(h)), std::vector<uint8_t>(static_cast<size_t>(h))};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int px = col * 8 + x, py = row * h + y;
      if (m.Pixel(px, py) == 0) continue;
      p.lit[static_cast<size_t>(y)] |= static_cast<uint8_t>(1u << x);
      for (const FrameBox& f : m.frames) {
        if (OnOutline(f, px, py)) p.frame[static_cast<size_t>(y)] |= static_cast<uint8_t>(1u << x);
      }
    }
  }
  return p;
}

bool IsLine(char32_t c, SymbolSet set) {
  if (set == SymbolSet::Ascii) return c == U'-' || c == U'|' || c == U'+';
  return c >= 0x2500 && c <= 0x257F;  // box drawing
}

// How a set draws a bar's height, and how near its steps come to the ink (both in eighths of
// a cell): eighth blocks to the nearest eighth, halves and three ASCII steps less closely.
struct SetCase {
  SymbolSet set;
  const char* name;
  int tolerance;
  std::optional<int> (*eighths)(char32_t);
};

std::optional<int> BlockEighths(char32_t c) {
  if (c >= 0x2581 && c <= 0x2588) return static_cast<int>(c - 0x2580);
  return std::nullopt;
}
std::optional<int> HalfEighths(char32_t c) {
  if (c == U'▄') return 4;
  if (c == U'█') return 8;
  return std::nullopt;
}
std::optional<int> AsciiEighths(char32_t c) {
  if (c == U'_') return 2;
  if (c == U'=') return 4;
  if (c == U'#') return 8;
  return std::nullopt;
}

const SetCase kSets[] = {
    {SymbolSet::Sextants, "sextants", 1, BlockEighths},
    {SymbolSet::Quadrants, "quadrants", 1, BlockEighths},
    {SymbolSet::Halves, "halves", 4, HalfEighths},
    {SymbolSet::Ascii, "ascii", 3, AsciiEighths},
};

class GoldenPlotSymbols : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPlotSymbols, LinesOnlyOnFramesTextAsItselfBarsAsTallAsTheirInk) {
  const std::vector<ScreenModel> screens = PlotScreens(GetParam());
  ASSERT_FALSE(screens.empty()) << GetParam().name << " draws no plot";
  for (const SetCase& s : kSets) {
    SymbolPicture picture(s.set, TerminalColours::Sixteen);
    const std::u32string symbols = SymbolsOf(s.set);
    int screen_number = 0;
    for (const ScreenModel& m : screens) {
      ++screen_number;
      const std::string where = std::string(GetParam().name) + " screen " + std::to_string(screen_number) + " " + s.name;
      // The frames recorded are the box outlines on the screen: lit along their length.
      const FrameBox* volume = nullptr;
      for (const FrameBox& f : m.frames) {
        int on = 0, lit = 0;
        for (int y = std::max(f.top, 0); y <= std::min(f.bottom, m.height_px - 1); ++y) {
          for (int x = std::max(f.left, 0); x <= std::min(f.right, m.width_px - 1); ++x) {
            if (!OnOutline(f, x, y)) continue;
            ++on;
            lit += m.Pixel(x, y) != 0;
          }
        }
        EXPECT_GE(lit * 10, on * 9) << where << ": a frame that is not drawn";
        if (!volume || f.top > volume->top) volume = &f;  // the lower panel holds the volumes
      }
      TerminalCells cells;
      picture.Convert(m, cells);
      const int h = m.CellHeightPx();
      for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
          const Cell& source = m.grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
          const char32_t shown = cells[static_cast<size_t>(row)][static_cast<size_t>(col)].ch;
          const CellPixels p = PixelsOf(m, row, col);
          const std::string at = where + " row " + std::to_string(row + 1) + " column " + std::to_string(col + 1);
          // What the set draws is what its fonts are checked for (tests/terminal_fonts_test.cpp).
          EXPECT_TRUE(cells[static_cast<size_t>(row)][static_cast<size_t>(col)].text || symbols.find(shown) != std::u32string::npos)
              << at << ": U+" << std::hex << static_cast<int>(shown) << " is not among the set's symbols";
          if (source.ch != ' ' && source.ch != 0) {  // the capture's text
            const bool dash_tee = source.ch == '-' && p.AnyFrame() && IsLine(shown, s.set);
            EXPECT_TRUE(shown == kCp437[source.ch] || dash_tee) << at << ": text shown as U+" << std::hex << static_cast<int>(shown);
            continue;
          }
          EXPECT_TRUE(!IsLine(shown, s.set) || p.AnyFrame()) << at << ": a line without a frame";
          EXPECT_TRUE(!p.AnyFrame() || p.AnyData() || IsLine(shown, s.set))
              << at << ": a frame cell drawn as U+" << std::hex << static_cast<int>(shown);
          // Inside the volume panel: the bars' ink, measured from the cell's foot to its top.
          if (!volume) continue;
          int top = -1;
          for (int y = 0; y < h && top < 0; ++y) {
            const int py = row * h + y;
            for (int x = 0; x < 8 && top < 0; ++x) {
              const int px = col * 8 + x;
              const bool inside = px > volume->left && px < volume->right && py > volume->top && py < volume->bottom;
              if (inside && ((p.lit[static_cast<size_t>(y)] & ~p.frame[static_cast<size_t>(y)]) >> x & 1)) top = y;
            }
          }
          if (top < 0) continue;
          const double ink_eighths = 8.0 * (h - top) / h;
          const std::optional<int> bar = s.eighths(shown);
          ASSERT_TRUE(bar) << at << ": volume drawn as U+" << std::hex << static_cast<int>(shown);
          EXPECT_LE(std::abs(*bar - ink_eighths), s.tolerance) << at << ": " << *bar << " eighths for " << ink_eighths;
        }
      }
    }
  }
}

// The replays that show a plot: a graphics adapter, and W or D among the keys typed (the named
// keys in braces aside).
std::vector<GoldenCase> PlotCases() {
  std::vector<GoldenCase> cases;
  for (const GoldenCase& c : testing::kCases) {
    std::string typed;
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '{') {
        while (k[1] && *k != '}') ++k;
        continue;
      }
      typed += *k;
    }
    if (std::string_view(c.adapter) != "mono" && typed.find_first_of("WD") != std::string::npos) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Replays, GoldenPlotSymbols, ::testing::ValuesIn(PlotCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (ch == '-') ch = '_';
                           }
                           return n;
                         });

// Without colours the markers of the user's file stand apart from the price marks: over the
// 52-week plot of 1987 with AVG10.DAT (its weeks from 1983 on), each cell with the markers' light red (and no text)
// shows the marker character, and no other cell does.
TEST(MarkerSymbols, WithoutColoursAMarkerCellHasACharacterOfItsOwn) {
  const GoldenCase overlay{"overlay-1987", Data::Demo, "ega", " 7{Enter} W{F2}83{Enter}wAVG10.DAT{Enter}x"};
  const std::vector<ScreenModel> screens = PlotScreens(overlay);
  ASSERT_FALSE(screens.empty());
  const ScreenModel& m = screens.back();  // the plot with its markers
  for (const SetCase& s : kSets) {
    const std::u32string marker_symbols = s.set == SymbolSet::Ascii ? U"*" : U"○";
    for (TerminalColours colours : {TerminalColours::Two, TerminalColours::Sixteen}) {
      SymbolPicture picture(s.set, colours);
      TerminalCells cells;
      picture.Convert(m, cells);
      int markers = 0;
      for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
          const TerminalCell& cell = cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
          if (cell.text) continue;
          bool light_red = false;
          for (int y = row * m.CellHeightPx(); y < (row + 1) * m.CellHeightPx(); ++y) {
            for (int x = col * 8; x < col * 8 + 8; ++x) light_red = light_red || m.Pixel(x, y) == kLightRed.attribute;
          }
          const bool shown_as_marker = marker_symbols.find(cell.ch) != std::u32string::npos;
          markers += light_red;
          const std::string at = std::string(s.name) + " row " + std::to_string(row + 1) + " column " + std::to_string(col + 1);
          if (colours == TerminalColours::Two) {
            EXPECT_EQ(shown_as_marker, light_red) << at;
          } else {
            EXPECT_FALSE(shown_as_marker) << at << ": colour tells the markers apart";
          }
        }
      }
      EXPECT_GT(markers, 30) << s.name << ": the file's 52 weeks";
    }
  }
}

}  // namespace
}  // namespace velmorance
