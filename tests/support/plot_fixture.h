// What the tests of both plots share: year files whose prices tell their year, week, day and
// hour, and a session set up as the mode chooser leaves it for a plot in mode 9.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "display/plots.h"
#include "shell/session.h"
#include "shell/texts.h"
#include "store/catalogue.h"
#include "support/script_backend.h"
#include "support/year_files.h"

namespace velmorance::testing {

// Prices that tell their year: 1000 + 100 (year - 80) + week + day / 8 + hour / 128.
inline float YearPrice(int year, int w, int d, int h) {
  return 1000.0f + 100.0f * static_cast<float>(year - 80) + static_cast<float>(w) +
         static_cast<float>(d) / 8.0f + static_cast<float>(h) / 128.0f;
}

using VolumeOf = float (*)(int w, int d, int h);

inline YearSpec PlotYear(int year, char layout, int weeks, VolumeOf volume) {
  YearSpec pair_files;
  pair_files.year = year;
  pair_files.layout = layout;
  pair_files.weeks = weeks;
  pair_files.price = [year](int w, int d, int h) { return YearPrice(year, w, d, h); };
  pair_files.volume = volume;
  return pair_files;
}

class PlotFixture : public ::testing::Test {
 protected:
  explicit PlotFixture(int16_t dspn) : dspn_(dspn) {}

  void SetUp() override {
    s.DspN = dspn_;
    s.VerticalScale = 1.0f;
    s.Label52Picture = " #####_-" + std::string(59, ' ') + "-";
    s.Label60Picture = " #####_-" + std::string(60, ' ') + "-";
    for (size_t k = 0; k < 12; ++k) s.MonthNames[k] = std::string(texts::kMonthLabels[k]);
    ASSERT_TRUE(s.graphics.SetScreenMode(9));
    s.console.SetColour(7, 0);
    s.DataPath = dir.DataPath();
  }

  void Write(const YearSpec& pair_files) { WriteYearFiles(dir.path(), pair_files); }
  // A fresh catalogue of the files written, nothing of it open, the cursor on the week.
  void PlaceCursor(int entry, int week) {
    ScanDataPath(s);
    s.open.OpenYear = 0;
    s.cursor.CurYear = static_cast<int16_t>(entry);
    s.cursor.CurWeek = static_cast<int16_t>(week);
  }
  const std::array<float, kMaxBarValues + 1>& Bar(int slot) const { return s.plot.BarTable[static_cast<size_t>(slot)]; }
  float Volume(int slot) const { return s.plot.VolumeTable[static_cast<size_t>(slot)]; }
  uint8_t Pixel(int x, int y) const { return s.screen.Pixel(x, y); }

  ScriptBackend backend;
  Session s{backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
  TempDir dir;

 private:
  int16_t dspn_;
};

}  // namespace velmorance::testing
