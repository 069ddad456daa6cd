// The terminal shows rows 1 to 24 of the screen, so that an 80 x 24 terminal shows everything:
// that holds only while no screen of the program puts anything on row 25. The golden captures
// hold every kind of screen (title, dialogs, listing, both plots in both modes, the overlay,
// the messages, the closing screen): none has a character or a lit pixel on row 25.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/png_read.h"

namespace {

namespace fs = std::filesystem;

// The lit pixels of rows [top, bottom) of the picture.
int LitPixels(const velmorance::testing::RgbImage& p, int top, int bottom) {
  int lit = 0;
  for (size_t i = static_cast<size_t>(top) * p.width * 3; i < static_cast<size_t>(bottom) * p.width * 3; i += 3) {
    lit += p.rgb[i] != 0 || p.rgb[i + 1] != 0 || p.rgb[i + 2] != 0;
  }
  return lit;
}

// Every screen capture of every golden replay, by its path without the extension.
std::vector<fs::path> Captures() {
  const std::regex stem("[0-9]{4}|last");
  std::vector<fs::path> found;
  for (const auto& replay : fs::directory_iterator(fs::path(VELMORANCE_SOURCE_DIR) / "tests/golden")) {
    if (!replay.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(replay.path())) {
      if (file.path().extension() == ".txt" && std::regex_match(file.path().stem().string(), stem)) {
        found.push_back(file.path().parent_path() / file.path().stem());
      }
    }
  }
  return found;
}

TEST(GoldenCaptures, NoScreenHasACharacterOrAPixelOnRow25) {
  const std::vector<fs::path> captures = Captures();
  ASSERT_GT(captures.size(), 150u) << "the golden captures are not where the test looks";
  int drawn_pictures = 0;
  for (const fs::path& capture : captures) {
    SCOPED_TRACE(capture.string());
    std::ifstream text(capture.string() + ".txt", std::ios::binary);
    std::vector<std::string> rows;
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24].find_first_not_of(' '), std::string::npos) << "row 25: " << rows[24];

    const velmorance::testing::RgbImage picture = velmorance::testing::ReadPng(capture.string() + ".png");
    ASSERT_EQ(picture.width, 640);
    ASSERT_TRUE(picture.height == 350 || picture.height == 200) << picture.height;  // rows of 14 or 8 pixels
    const int row25_top = picture.height / 25 * 24;
    drawn_pictures += LitPixels(picture, 0, row25_top) > 0;
    EXPECT_EQ(LitPixels(picture, row25_top, picture.height), 0) << "lit pixels on row 25";
  }
  EXPECT_GT(drawn_pictures, 100) << "the pictures are blank: the check would hold vacuously";
}

}  // namespace
