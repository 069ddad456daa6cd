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
    bool rows_above_lit = false;
    for (int y = 0; y < row25_top; ++y) {
      for (int x = 0; x < 640 && !rows_above_lit; ++x) {
        const uint8_t* px = &picture.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
        rows_above_lit = px[0] != 0 || px[1] != 0 || px[2] != 0;
      }
    }
    drawn_pictures += rows_above_lit;
    int lit = 0;
    for (int y = row25_top; y < picture.height; ++y) {
      for (int x = 0; x < 640; ++x) {
        const uint8_t* px = &picture.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
        lit += px[0] != 0 || px[1] != 0 || px[2] != 0;
      }
    }
    EXPECT_EQ(lit, 0) << "lit pixels on row 25";
  }
  EXPECT_GT(drawn_pictures, 100) << "the pictures are blank: the check would hold vacuously";
}

}  // namespace
