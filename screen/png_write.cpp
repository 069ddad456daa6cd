// The capture's PNG file, through libpng. Apart from the rest of the rendering so that a build
// without libpng (the page, which encodes through the browser) can leave it out.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "screen/render.h"

namespace velmorance {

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

}  // namespace velmorance
