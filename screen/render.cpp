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
  if (model.mode != ScreenMode::Text) {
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

// Measured on a 52-week plot and on the listing (640 x 350): zlib levels 1 to 6 give 7.1 to
// 4.5 KB for the plot and 10.8 to 7.2 KB for the listing, at 0.47 to 1.5 ms and 0.74 to
// 2.7 ms a capture. Level 1 is the fastest and still a fraction of the RGB picture's size.
// An 8 KB window and a smaller hash lose 0.2 KB and save a third of the time: zlib's own
// state then is about 64 KB instead of 256 KB, which it would set up anew for every picture.
constexpr int kPngLevel = 1;
constexpr int kPngWindowBits = 13;
constexpr int kPngMemLevel = 6;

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
  // Two pixels a byte, the left one in the high nibble. Built before the jump target so
  // that no object with a destructor is skipped by longjmp.
  const size_t row_bytes = (static_cast<size_t>(image.width) + 1) / 2;
  std::vector<uint8_t> row(row_bytes);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::remove(path.c_str());  // no half-written picture left behind
    return fail(failure.message[0] ? failure.message : "cannot write the image");
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 16> palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = png_color{static_cast<png_byte>(kPalette[i] >> 16), static_cast<png_byte>(kPalette[i] >> 8),
                           static_cast<png_byte>(kPalette[i])};
  }
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Row filters buy nothing on a palette picture of flat areas.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kPngLevel);
  png_set_compression_window_bits(png, kPngWindowBits);
  png_set_compression_mem_level(png, kPngMemLevel);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* src = &image.pixels[static_cast<size_t>(y) * image.width];
    const int pairs = image.width / 2;
    for (int i = 0; i < pairs; ++i) {
      row[static_cast<size_t>(i)] = static_cast<uint8_t>(((src[2 * i] & 15) << 4) | (src[2 * i + 1] & 15));
    }
    if (image.width % 2) row[row_bytes - 1] = static_cast<uint8_t>((src[image.width - 1] & 15) << 4);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // A full disk shows up only when the buffered bytes are flushed.
  if (std::fclose(file) != 0) return fail(std::strerror(errno));
  return true;
}

void DrawTextCursor(const ScreenModel& model, IndexedImage& image) {
  const int cell_h = model.CellHeightPx();
  if (image.width != kCols * 8 || image.height != kRows * cell_h) return;
  const int row = model.cursor_row - 1;
  const int col = (model.cursor_col > kCols ? kCols : model.cursor_col) - 1;
  if (row < 0 || row >= kRows || col < 0) return;
  // The colour the cell's text is drawn in: in mode 2 every colour but 0 shows white.
  int colour = model.grid[static_cast<size_t>(row)][static_cast<size_t>(col)].fg & 0x0F;
  if (model.mode == ScreenMode::Graphics640x200 && colour != 0) colour = 15;
  for (int y = row * cell_h + cell_h - 2; y < (row + 1) * cell_h; ++y) {
    std::memset(&image.pixels[static_cast<size_t>(y) * image.width + static_cast<size_t>(col) * 8], colour, 8);
  }
}

}  // namespace velmorance
