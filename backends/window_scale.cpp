/*
 * Scales a palette-indexed picture to a pixel rectangle, blending at most two source pixels along
 * each axis. Scale rebuilds the tap tables when the picture's or the destination's size changes,
 * then walks the output rows, taking horizontally scaled source rows from Row and blending pairs
 * of them vertically. Row keeps two such rows, so neighbouring output rows share them.
 */
#include "backends/window_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmorance {

UpscaleFactors ChooseUpscale(int image_w, int image_h, int dest_w, int dest_h, int max_w, int max_h) {
  auto factor = [](int image, int dest, int max) {
    if (image <= 0) return 1;
    // Rounds up: 640 pixels for a destination of 1000 give (1000 + 639) / 640 = 2.
    int f = std::max(1, (dest + image - 1) / image);
    if (max > 0) f = std::min(f, std::max(1, max / image));
    return f;
  };
  return {factor(image_w, dest_w, max_w), factor(image_h, dest_h, max_h)};
}

std::array<uint32_t, 16> OpaquePalette() {
  std::array<uint32_t, 16> argb;
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | kPalette[i];
  return argb;
}

std::vector<ScaleTap> AxisTaps(int image, int dest, int factor) {
  std::vector<ScaleTap> taps(static_cast<size_t>(std::max(dest, 0)));
  if (image <= 0 || dest <= 0) return taps;
  factor = std::max(factor, 1);
  const long enlarged = static_cast<long>(image) * factor;
  for (int i = 0; i < dest; ++i) {
    // With image 2, factor 2 and dest 3 the enlarged line has 4 pixels and u is 0.17, 1.5 and
    // 2.83: the outer outputs take source pixels 0 and 1 alone, the middle one blends both at
    // weight 128.
    const double u = std::max(0.0, (i + 0.5) * static_cast<double>(enlarged) / dest - 0.5);
    const long u0 = std::min(static_cast<long>(u), enlarged - 1);
    const long u1 = std::min(u0 + 1, enlarged - 1);
    ScaleTap t;
    t.a = static_cast<uint16_t>(u0 / factor);
    t.b = static_cast<uint16_t>(u1 / factor);
    const long weight = std::lround((u - static_cast<double>(u0)) * 256.0);
    // A tap that needs one pixel only is stored with a equal to b and weight 0; Scale tests for
    // that to copy a row without fetching a second.
    if (t.a == t.b || weight <= 0) {
      t.b = t.a;
    } else if (weight >= 256) {
      t.a = t.b;
    } else {
      t.weight = static_cast<uint16_t>(weight);
    }
    taps[static_cast<size_t>(i)] = t;
  }
  return taps;
}

const uint32_t* PictureScaler::Row(const IndexedImage& image, const std::array<uint32_t, 16>& colours, int y,
                                   const uint32_t* keep) {
  for (size_t k = 0; k < rows_.size(); ++k) {
    if (row_of_[k] == y) return rows_[k].data();
  }
  // Rows are asked for in rising order: the buffer of the lower row is the one to reuse,
  // unless it holds the row that the caller still reads.
  size_t k = row_of_[0] < row_of_[1] ? 0 : 1;
  if (rows_[k].data() == keep) k = 1 - k;
  row_of_[k] = y;
  uint32_t* out = rows_[k].data();
  const uint8_t* src = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)];
  for (size_t x = 0; x < xs_.size(); ++x) {
    const ScaleTap t = xs_[x];
    // The mask keeps the index inside the 16 colours.
    const uint8_t ia = src[t.a] & 15, ib = src[t.b] & 15;
    out[x] = ia == ib ? colours[ia] : BlendColours(colours[ia], colours[ib], t.weight);
  }
  return out;
}

void PictureScaler::Scale(const IndexedImage& image, const std::array<uint32_t, 16>& colours, uint32_t* dst,
                          size_t pitch_px, int dest_w, int dest_h) {
  if (image.width <= 0 || image.height <= 0 || dest_w <= 0 || dest_h <= 0) return;
  if (image.width != image_w_ || image.height != image_h_ || dest_w != dest_w_ || dest_h != dest_h_) {
    const UpscaleFactors f = ChooseUpscale(image.width, image.height, dest_w, dest_h, 0, 0);
    xs_ = AxisTaps(image.width, dest_w, f.x);
    ys_ = AxisTaps(image.height, dest_h, f.y);
    // Sized here and not resized while rows are drawn, so the pointers Row returns stay valid
    // through the loop below.
    for (auto& row : rows_) row.assign(static_cast<size_t>(dest_w), 0);
    image_w_ = image.width;
    image_h_ = image.height;
    dest_w_ = dest_w;
    dest_h_ = dest_h;
  }
  row_of_ = {-1, -1};  // the picture changed since the last call
  const size_t bytes = static_cast<size_t>(dest_w) * sizeof(uint32_t);
  for (int j = 0; j < dest_h; ++j, dst += pitch_px) {
    const ScaleTap t = ys_[static_cast<size_t>(j)];
    const uint32_t* first = Row(image, colours, t.a, nullptr);
    if (t.a == t.b) {
      std::memcpy(dst, first, bytes);
      continue;
    }
    // Passing first as the row to keep stops Row from overwriting it while both are blended.
    const uint32_t* second = Row(image, colours, t.b, first);
    for (int x = 0; x < dest_w; ++x) {
      dst[x] = first[x] == second[x] ? first[x] : BlendColours(first[x], second[x], t.weight);
    }
  }
}

}  // namespace velmorance
