// The window's picture in software: the indexed screen blown up to its 4:3 place in the
// window in one pass over the output, with the result of two passes: first an enlargement
// by whole factors with nearest neighbour (every screen pixel a block of equal size, so no
// row or column comes out thicker than another), then a linear filter down to the place's
// exact size (which only softens the block edges it cuts through).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/render.h"

namespace velmorance {

// Whole-number factors for the nearest-neighbour enlargement: the smallest that make the
// image at least as large as the destination (at least 1), kept within max_w x max_h when
// those are positive (a renderer's largest texture).
struct UpscaleFactors {
  int x = 1;
  int y = 1;
  bool operator==(const UpscaleFactors&) const = default;
};
UpscaleFactors ChooseUpscale(int image_w, int image_h, int dest_w, int dest_h, int max_w, int max_h);

// The two source pixels an output pixel blends along one axis, and the weight of the
// second in 256ths (0: the first alone).
struct ScaleTap {
  uint16_t a = 0;
  uint16_t b = 0;
  uint16_t weight = 0;
  bool operator==(const ScaleTap&) const = default;
};

// The taps of `dest` output pixels for `image` source pixels enlarged `factor` times
// (image * factor >= dest): output i samples the enlarged line at (i + 0.5) * enlarged /
// dest - 0.5, clamped to its ends, as a linear texture filter does.
std::vector<ScaleTap> AxisTaps(int image, int dest, int factor);

// The standard palette as opaque 0xAARRGGBB colours, as the window draws them.
std::array<uint32_t, 16> OpaquePalette();

// Blends two 0xAARRGGBB colours, `weight` 256ths of the second; the result is opaque.
inline uint32_t BlendColours(uint32_t first, uint32_t second, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t rb = (((first & 0xFF00FFu) * keep + (second & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const uint32_t g = (((first & 0x00FF00u) * keep + (second & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

class PictureScaler {
 public:
  // Draws the image, through `colours` (0xAARRGGBB per palette index), into `dest_w` x
  // `dest_h` pixels at `dst` (rows `pitch_px` pixels apart, 32 bits a pixel, the colour in
  // the low 24 bits as XRGB8888 and ARGB8888 hold it).
  void Scale(const IndexedImage& image, const std::array<uint32_t, 16>& colours, uint32_t* dst,
             size_t pitch_px, int dest_w, int dest_h);

 private:
  // The horizontally scaled source row `y`, computed at most once per Scale for each row;
  // the buffer `keep` points into is left alone.
  const uint32_t* Row(const IndexedImage& image, const std::array<uint32_t, 16>& colours, int y,
                      const uint32_t* keep);

  int image_w_ = 0, image_h_ = 0, dest_w_ = 0, dest_h_ = 0;
  std::vector<ScaleTap> xs_, ys_;
  std::array<std::vector<uint32_t>, 2> rows_;
  std::array<int, 2> row_of_{-1, -1};  // the source row each buffer holds
};

}  // namespace velmorance
