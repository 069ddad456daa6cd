// What the tests of both plots share: year files whose prices tell their year, week, day and
// hour, and a run set up as the mode chooser leaves it for a plot in mode 9.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "display/displays.h"
#include "display/plots.h"
#include "overlay/userfile.h"
#include "screen/headless.h"
#include "shell/run_state.h"
#include "support/screen_rows.h"
#include "support/store_at.h"
#include "support/year_files.h"

namespace velmorance::testing {

// Prices that tell their year: 1000 + 100 (year - 80) + week + day / 8 + hour / 128.
inline float YearPrice(int year, int w, int d, int h) {
  return 1000.0f + 100.0f * static_cast<float>(year - 80) + static_cast<float>(w) +
         static_cast<float>(d) / 8.0f + static_cast<float>(h) / 128.0f;
}

using VolumeOf = float (*)(int w, int d, int h);

inline FixtureYear PlotYear(int year, char layout, int weeks, VolumeOf volume) {
  FixtureYear pair_files;
  pair_files.year = year;
  pair_files.layout = layout;
  pair_files.weeks = weeks;
  pair_files.price = [year](int w, int d, int h) { return YearPrice(year, w, d, h); };
  pair_files.volume = volume;
  return pair_files;
}

class PlotFixture : public ::testing::Test {
 protected:
  explicit PlotFixture(DisplayMode dspn) : dspn_(dspn) {}

  void SetUp() override {
    s.display.DspN = dspn_;
    s.display.VerticalScale = 1.0f;
    ASSERT_TRUE(s.screen.graphics.SetScreenMode(ScreenMode::Graphics640x350));
    s.screen.console.SetColour(kLightGrey, kBlack);
  }

  void Write(const FixtureYear& pair_files) { WriteYearFiles(dir.path(), pair_files); }
  // The data under another DataPath than dir's ("" is the current folder), from the next PlaceCursor.
  void UseFolder(std::string data_path) { folder_ = std::move(data_path); }
  // A fresh catalogue of the files written, nothing of it open, the cursor on the week.
  void PlaceCursor(int entry, int week) {
    s.store.Rescan(folder_ ? *folder_ : dir.DataPath());
    PutCursorOn(s.store, entry, week);
  }
  // The plot of the display mode, with the overlay's markers when a UserFile is open, and the
  // entry its reading ended in handed to the store, as the shell draws a display.
  void Draw() {
    const DisplayKind* shown = DisplayFor(s.display.DspN);
    ASSERT_NE(shown, nullptr);
    s.store.ReadingEndedIn(shown->draw(s.screen, s.store, s.display));
    DrawMarkers(s.screen.graphics, s.user, s.store, *shown);
  }
  const std::array<float, kMaxBarValues + 1>& Bar(int slot) const {
    return s.display.plot.BarTable[static_cast<size_t>(slot)];
  }
  float Volume(int slot) const { return s.display.plot.VolumeTable[static_cast<size_t>(slot)]; }
  uint8_t Pixel(int x, int y) const { return s.screen.model.Pixel(x, y); }

  HeadlessBackend backend;
  // The run's environment, looked up whenever a name is mapped (VELMORANCE_DRIVE_A, HOME).
  std::map<std::string, std::string> env;
  RunState s{backend, [this](std::string_view name) -> std::optional<std::string> {
               const auto it = env.find(std::string(name));
               if (it == env.end()) return std::nullopt;
               return it->second;
             }};
  TempDir dir;

 private:
  DisplayMode dspn_;
  std::optional<std::string> folder_;  // the DataPath when not dir's
};

}  // namespace velmorance::testing
