// Reads a PNG back through libpng as 8-bit RGB, whatever form it was written in.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmorance::testing {

// Gives a test an image's pixels row by row without padding, so pixel (x, y) starts at rgb[3 * (y
// * width + x)]; a failed read records a test failure and returns a 0 by 0 image.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

inline RgbImage ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return out;
  }
  // Must precede the sizing: PNG_IMAGE_SIZE goes by this format, so 4 by 2 pixels take 24 bytes.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
    // Drops partly decoded rows, so rgb agrees with the size, still 0 by 0 here.
    out.rgb.clear();
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

}  // namespace velmorance::testing
