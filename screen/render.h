// Turning the screen model into pixels: what a window shows and what a capture saves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/model.h"

namespace velmorance {

// The standard 16-colour palette as 0xRRGGBB.
extern const std::array<uint32_t, 16> kPalette;

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row-major
};

// Modes 2 and 9: the framebuffer as it is. Mode 0: the text grid drawn with the 8 x 14 font
// on 640 x 350, each cell in its own colours.
IndexedImage RenderScreen(const ScreenModel& model);

// The text cursor as a window shows it: an underline in the last two pixel rows of its cell
// (14 pixels high in modes 0 and 9, 8 in mode 2), in the colour of the cell's text. Laid
// over the picture when it is shown, never into the framebuffer; a capture leaves it out.
void DrawTextCursor(const ScreenModel& model, IndexedImage& image);

// Writes the image as a 4-bit palette PNG with the standard palette. False, with a reason,
// on failure (and then no file is left behind).
bool WritePng(const std::string& path, const IndexedImage& image, std::string* error);

}  // namespace velmorance
