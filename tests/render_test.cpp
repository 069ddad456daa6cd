/*
 * Checks the way from a screen model to a picture and on to a PNG file. The tests change a
 * ScreenModel directly, through its grid and cursor, or by drawing through a GraphicsScreen, and
 * RenderScreen turns it into an image of palette indices. That image is compared with the
 * framebuffer, the font bitmaps or the cells the cursor should cover. The PNG tests go on to write
 * the image with WritePng, decode the file again and compare its colours.
 */
#include "screen/render.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/font.h"
#include "screen/graphics.h"
#include "support/png_read.h"
#include "screen/headless.h"
#include "support/screen_rows.h"
#include "support/screen_values.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;


class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart, since TearDown removes
    // the whole directory.
    dir = fs::path(::testing::TempDir()) / ("render_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  HeadlessBackend backend;
  ScreenModel model;
  // Must stay below model and backend: members are built in the order of declaration, and this one
  // is built from both. What the tests draw here shows up in model.
  GraphicsScreen graphics{model, backend};
};

TEST_F(RenderTest, GraphicsModesGiveTheFramebuffer) {
  for (ScreenMode mode : {testing::kMode9, testing::kMode2}) {
    ASSERT_TRUE(graphics.SetScreenMode(mode));
    graphics.SetViewport(58, 3, 526, 115, std::nullopt, kCyan);
    graphics.DrawLine(0, 0, 100, 50, kLightRed, LineStyle::kSolid, LineShape::Line);
    const IndexedImage image = RenderScreen(model);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, mode == testing::kMode9 ? 350 : 200);
    // Compares the whole framebuffer, so pixels outside the viewport and the line are checked as
    // well.
    EXPECT_EQ(image.pixels, model.pixels);
  }
}

TEST_F(RenderTest, TextModeDrawsEachCellInItsColours) {
  // The grid counts from 0 while the probes below count rows and columns from 1, so grid[24][79]
  // is cell (25, 80), whose pixels are x 632 to 639 and y 336 to 349.
  model.grid[0][0] = Cell{'A', 7, 0};
  model.grid[24][79] = Cell{'g', 14, 1};
  const IndexedImage image = RenderScreen(model);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  struct Probe { int row, col; const Cell& cell; };
  for (const Probe& p : {Probe{1, 1, model.grid[0][0]}, Probe{25, 80, model.grid[24][79]}}) {
    // Counts the glyph's set pixels. With a blank glyph every comparison would be against the
    // background alone, and the test would prove little.
    int lit = 0;
    for (int r = 0; r < 14; ++r) {
      for (int b = 0; b < 8; ++b) {
        // The top bit of a font byte is the leftmost pixel: b = 0 tests 0x80 and b = 7 tests 0x01.
        const bool on = kFont8x14[p.cell.ch][r] & (0x80 >> b);
        lit += on;
        const int x = 8 * (p.col - 1) + b, y = 14 * (p.row - 1) + r;
        ASSERT_EQ(image.pixels[static_cast<size_t>(y) * 640 + x], on ? p.cell.fg : p.cell.bg) << x << "," << y;
      }
    }
    EXPECT_GT(lit, 0);
  }
  EXPECT_EQ(image.pixels[8], 0);  // cell (1, 2) is a blank in grey on black
}

// The cursor is laid over the picture in every mode, in its mode's cell height, and never
// reaches the framebuffer itself.
TEST_F(RenderTest, TextCursorUnderlinesItsCellAndStaysInColumn80WhenAWrapIsPending) {
  struct Mode { ScreenMode mode; int cell_h; uint8_t colour; } modes[] = {
      {testing::kText, 14, 7}, {testing::kMode9, 14, 7}, {testing::kMode2, 8, 15}};
  // Column 81 is the state after a character in column 80, before the wrap happens; the cursor
  // must then show in column 80, at x 632 to 639.
  struct Case { int row, col, shown_col; } cases[] = {{3, 5, 5}, {24, 81, 80}, {1, 1, 1}, {25, 80, 80}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.mode);
    ASSERT_TRUE(graphics.SetScreenMode(m.mode));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.col);
      model.cursor_row = c.row;
      model.cursor_col = c.col;
      const std::vector<uint8_t> framebuffer = model.pixels;
      IndexedImage image = RenderScreen(model);
      DrawTextCursor(model, image);
      EXPECT_EQ(model.pixels, framebuffer);
      int lit = 0;
      for (size_t i = 0; i < image.pixels.size(); ++i) {
        // Index 0 counts as background, so the test relies on the picture being all 0 apart from
        // the cursor. Anything else left on the screen would fail the checks below.
        if (image.pixels[i] == 0) continue;
        const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
        EXPECT_EQ(x / 8 + 1, c.shown_col);
        EXPECT_EQ(y / m.cell_h + 1, c.row);
        EXPECT_GE(y % m.cell_h, m.cell_h - 2);
        EXPECT_EQ(image.pixels[i], m.colour);
        ++lit;
      }
      EXPECT_EQ(lit, 16);
    }
  }
}

TEST_F(RenderTest, PngHoldsThePalettedPixels) {
  ASSERT_TRUE(graphics.SetScreenMode(ScreenMode::Graphics640x350));
  // Sixteen full-height bars, 40 pixels wide, use every palette index once and fill the picture
  // exactly: bar 15 covers x 600 to 639.
  for (int c = 0; c < 16; ++c) graphics.DrawLine(40 * c, 0, 40 * c + 39, 349, Colour{c}, LineStyle::kSolid, LineShape::FilledBox);
  graphics.DrawCircle(320, 175, 30, kLightRed);
  const IndexedImage image = RenderScreen(model);
  const std::string path = (dir / "shot.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(path, image, &error)) << error;

  const testing::RgbImage png = testing::ReadPng(path);
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 350);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t want = kPalette[image.pixels[static_cast<size_t>(y) * 640 + x]];
      const uint8_t* got = &png.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      ASSERT_EQ((uint32_t{got[0]} << 16) | (uint32_t{got[1]} << 8) | got[2], want) << x << "," << y;
    }
  }
  // The standard colours the plots use, and brown, which is not dark yellow.
  auto at = [&](int x) {
    // Reads from row 0, well away from the circle centred on row 175, so x = 40 * c is the first
    // pixel of bar c. The loop above takes its expected colours from kPalette and would accept a
    // wrong entry there; the literal values below would not.
    const uint8_t* p = &png.rgb[static_cast<size_t>(x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  };
  EXPECT_EQ(at(40 * 3), 0x00AAAAu);
  EXPECT_EQ(at(40 * 6), 0xAA5500u);
  EXPECT_EQ(at(40 * 7), 0xAAAAAAu);
  EXPECT_EQ(at(40 * 12), 0xFF5555u);
  EXPECT_EQ(at(40 * 15), 0xFFFFFFu);
}

TEST_F(RenderTest, TextScreenPngIsNativeSizeInCellColours) {
  model.grid[10][10] = Cell{'X', 15, 4};
  const std::string path = (dir / "text.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(path, RenderScreen(model), &error)) << error;
  const testing::RgbImage png = testing::ReadPng(path);
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 350);
  for (int r = 0; r < 14; ++r) {
    for (int b = 0; b < 8; ++b) {
      // Cell grid[10][10] starts at x = 10 * 8 = 80 and y = 10 * 14 = 140. The factor 3 steps over
      // the RGB bytes.
      const size_t i = (static_cast<size_t>(140 + r) * 640 + 80 + b) * 3;
      const uint32_t got = (uint32_t{png.rgb[i]} << 16) | (uint32_t{png.rgb[i + 1]} << 8) | png.rgb[i + 2];
      ASSERT_EQ(got, (kFont8x14[uint8_t{'X'}][r] & (0x80 >> b)) ? 0xFFFFFFu : 0xAA0000u) << r << "," << b;
    }
  }
}

// The colour type and bit depth from a PNG's header (IHDR follows the 8-byte signature).
std::pair<int, int> PngTypeAndDepth(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // After the signature come the chunk's length and type, then width and height, 4 bytes each,
  // which puts the bit depth at byte 24 and the colour type at byte 25. A file that can't be read
  // leaves zeros, which the caller's comparison rejects.
  unsigned char head[26] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return {head[25], head[24]};
}

// The same pixels written the way captures used to be written: 8-bit RGB through the palette.
void WriteRgbPng(const std::string& path, const IndexedImage& image) {
  std::vector<uint8_t> rgb;
  for (uint8_t p : image.pixels) {
    const uint32_t c = kPalette[p & 15];
    rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
  }
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without gaps. A failing ASSERT returns
  // from this helper only; the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&out, path.c_str(), 0, rgb.data(), 0, nullptr)) << out.message;
}

// Captures are 4-bit palette pictures that decode to exactly the pixels of the RGB ones,
// for a plot, the text screen, mode 2 and an odd width (the last byte holds one pixel).
TEST_F(RenderTest, PalettePngDecodesLikeTheRgbOne) {
  ASSERT_TRUE(graphics.SetScreenMode(ScreenMode::Graphics640x350));
  for (int c = 0; c < 16; ++c) graphics.DrawLine(40 * c, 0, 40 * c + 39, 349, Colour{c}, LineStyle::kSolid, LineShape::FilledBox);
  graphics.DrawCircle(320, 175, 30, kLightRed);
  graphics.DrawCell(3, 7, 'W', Colour{14}, kBlack);
  const IndexedImage plot = RenderScreen(model);
  ASSERT_TRUE(graphics.SetScreenMode(ScreenMode::Graphics640x200));
  graphics.DrawLine(0, 0, 639, 199, Colour{1}, LineStyle::kSolid, LineShape::Line);
  const IndexedImage mode2 = RenderScreen(model);
  ScreenModel text;
  // Across the 80 columns the character codes run from 40 to 119, the foreground repeats 0 to 15
  // and the background rises from 0 to 4.
  for (int col = 0; col < kCols; ++col) text.grid[5][static_cast<size_t>(col)] = Cell{static_cast<uint8_t>(col + 40), static_cast<uint8_t>(col % 16), static_cast<uint8_t>((col / 16) % 16)};
  IndexedImage odd{7, 3, {}};
  for (int i = 0; i < 21; ++i) odd.pixels.push_back(static_cast<uint8_t>(i % 16));

  int n = 0;
  for (const IndexedImage& image : {plot, mode2, RenderScreen(text), odd}) {
    SCOPED_TRACE(n);
    const std::string ours = (dir / ("palette" + std::to_string(n) + ".png")).string();
    // The counter moves on only here, after the trace and the first name have used it, so both
    // files of a pair carry the same number.
    const std::string rgb = (dir / ("rgb" + std::to_string(n++) + ".png")).string();
    std::string error;
    ASSERT_TRUE(WritePng(ours, image, &error)) << error;
    WriteRgbPng(rgb, image);
    EXPECT_EQ(PngTypeAndDepth(ours), std::make_pair(PNG_COLOR_TYPE_PALETTE, 4));
    const testing::RgbImage a = testing::ReadPng(ours), b = testing::ReadPng(rgb);
    EXPECT_EQ(a.width, image.width);
    EXPECT_EQ(a.height, image.height);
    EXPECT_TRUE(a.rgb == b.rgb);
  }
}

TEST_F(RenderTest, FailureGivesAReason) {
  const IndexedImage image = RenderScreen(model);
  std::string error;
  const std::string missing = (dir / "no-such-dir" / "shot.png").string();
  EXPECT_FALSE(WritePng(missing, image, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(missing));

  // Without this, the message from the first failure would satisfy the check on the second.
  error.clear();
  IndexedImage empty;
  EXPECT_FALSE(WritePng((dir / "empty.png").string(), empty, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
}

}  // namespace
}  // namespace velmorance
