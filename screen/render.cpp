#include "screen/render.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "screen/font.h"

namespace velmorance {

const std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

IndexedImage RenderScreen(const ScreenModel& model) {
  IndexedImage image;
  if (model.mode != 0) {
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
        uint8_t* p = &image.pixels[static_cast<size_t>(row * kCellH + r) * image.width + col * 8];
        for (int b = 0; b < 8; ++b) p[b] = (glyph[r] & (0x80 >> b)) ? fg : bg;
      }
    }
  }
  return image;
}

namespace {

struct PngFailure {
  char message[200] = "";
};

void OnPngError(png_structp png, png_const_charp msg) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", msg);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const std::string& path, const IndexedImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return fail("empty or inconsistent image");
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(std::strerror(errno));

  PngFailure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return fail("out of memory");
  }
  // Built before the jump target so that no object with a destructor is skipped by longjmp.
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::remove(path.c_str());  // no half-written picture left behind
    return fail(failure.message[0] ? failure.message : "cannot write the image");
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* src = &image.pixels[static_cast<size_t>(y) * image.width];
    for (int x = 0; x < image.width; ++x) {
      const uint32_t rgb = kPalette[src[x] & 15];
      row[3 * x] = static_cast<uint8_t>(rgb >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // A full disk shows up only when the buffered bytes are flushed.
  if (std::fclose(file) != 0) return fail(std::strerror(errno));
  return true;
}

void DrawTextCursor(const ScreenModel& model, IndexedImage& image) {
  if (model.mode != 0 || image.width != kCols * 8 || image.height != kRows * 14) return;
  const int row = model.cursor_row - 1;
  const int col = (model.cursor_col > kCols ? kCols : model.cursor_col) - 1;
  if (row < 0 || row >= kRows || col < 0) return;
  const uint8_t colour = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)].fg & 0x0F;
  for (int y = row * 14 + 12; y < row * 14 + 14; ++y)
    for (int x = col * 8; x < col * 8 + 8; ++x) image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}

}  // namespace velmorance
