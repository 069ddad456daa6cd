#include "screen/render.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "screen/font.h"
#include "screen/graphics.h"
#include "support/png_read.h"
#include "screen/headless.h"
#include "support/screen_rows.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;


class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("render_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  HeadlessBackend backend;
  ScreenModel model;
  GraphicsScreen graphics{model, backend};
};

TEST_F(RenderTest, GraphicsModesGiveTheFramebuffer) {
  for (int mode : {9, 2}) {
    ASSERT_TRUE(graphics.SetScreenMode(mode));
    graphics.SetViewport(58, 3, 526, 115, -1, 3);
    graphics.DrawLine(0, 0, 100, 50, 12, -1, 0);
    const IndexedImage image = RenderScreen(model);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, mode == 9 ? 350 : 200);
    EXPECT_EQ(image.pixels, model.pixels);
  }
}

TEST_F(RenderTest, TextModeDrawsEachCellInItsColours) {
  model.grid[0][0] = Cell{'A', 7, 0};
  model.grid[24][79] = Cell{'g', 14, 1};
  const IndexedImage image = RenderScreen(model);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  struct Probe { int row, col; const Cell& cell; };
  for (const Probe& p : {Probe{1, 1, model.grid[0][0]}, Probe{25, 80, model.grid[24][79]}}) {
    int lit = 0;
    for (int r = 0; r < 14; ++r) {
      for (int b = 0; b < 8; ++b) {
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

TEST_F(RenderTest, TextCursorUnderlinesItsCellAndStaysInColumn80WhenAWrapIsPending) {
  struct Case { int row, col, shown_col; } cases[] = {{3, 5, 5}, {24, 81, 80}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    model.cursor_row = c.row;
    model.cursor_col = c.col;
    IndexedImage image = RenderScreen(model);
    DrawTextCursor(model, image);
    int lit = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      if (image.pixels[i] == 0) continue;
      const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
      EXPECT_EQ(x / 8 + 1, c.shown_col);
      EXPECT_EQ(y / 14 + 1, c.row);
      EXPECT_GE(y % 14, 12);
      ++lit;
    }
    EXPECT_EQ(lit, 16);
  }
  ASSERT_TRUE(graphics.SetScreenMode(9));  // no cursor over a picture
  IndexedImage picture = RenderScreen(model);
  DrawTextCursor(model, picture);
  EXPECT_EQ(picture.pixels, model.pixels);
}

TEST_F(RenderTest, PngHoldsThePalettedPixels) {
  ASSERT_TRUE(graphics.SetScreenMode(9));
  for (int c = 0; c < 16; ++c) graphics.DrawLine(40 * c, 0, 40 * c + 39, 349, c, -1, 2);
  graphics.DrawCircle(320, 175, 30, 12);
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
      const size_t i = (static_cast<size_t>(140 + r) * 640 + 80 + b) * 3;
      const uint32_t got = (uint32_t{png.rgb[i]} << 16) | (uint32_t{png.rgb[i + 1]} << 8) | png.rgb[i + 2];
      ASSERT_EQ(got, (kFont8x14[uint8_t{'X'}][r] & (0x80 >> b)) ? 0xFFFFFFu : 0xAA0000u) << r << "," << b;
    }
  }
}

TEST_F(RenderTest, FailureGivesAReason) {
  const IndexedImage image = RenderScreen(model);
  std::string error;
  const std::string missing = (dir / "no-such-dir" / "shot.png").string();
  EXPECT_FALSE(WritePng(missing, image, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(missing));

  error.clear();
  IndexedImage empty;
  EXPECT_FALSE(WritePng((dir / "empty.png").string(), empty, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
}

}  // namespace
}  // namespace velmorance
