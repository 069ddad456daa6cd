// What the 52-week and the 60-day plot share: the one body of a plot with their differences as
// data, the wait screen, the drawing of both panels and the footer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/monthline.h"
#include "screen/screen.h"
#include "store/store.h"

namespace velmorance::plot {

// Design rows of the two panels (350 lines).
inline constexpr int kVolumeTopY = 230, kVolumeBottomY = 272;
inline constexpr int kPriceTopY = 6, kPriceBottomY = 202;

// A pixel y coordinate of the 350-line design in the mode in force: times VerticalScale,
// rounded to the nearest integer (halves to even).
int ScaledY(float vertical_scale, int design_y);

// ResetViewport, ClearScreen and the two wait lines (the second names the plot).
void ShowWaitScreen(Screen& screen, std::string_view reading_text);

// Slots 1..count hold no data: count 0 and no volume.
void ClearSlots(PlotTables& tables, int count);

// The latest non-zero value of hours 1..last becomes hour `last` (0 when all are 0).
void FillLastHour(float* hours_from_1, int last);

// The picture of the 15 price labels: the label, then blanks to the right frame's tick.
std::string LabelPicture(int blanks);

// Where the two plots differ in their panels.
struct PanelLayout {
  int slots;                  // 52 or 60
  int left_px, right_px;      // viewport columns of both panels
  float world_right;          // slots + 1
  float mark_width;           // close box and first-value line
  float tick_per_value;       // the tick of value j - 1 is this times j wide
  bool bar_needs_volume;      // a volume bar only when the slot's volume is above 0
  int label_blanks;           // blanks in the label picture
};

// The volume scale (rows 17 to 20), the volume panel, the 15 price labels (before the
// price panel: their blanks erase whole cells), the month line on row 16 and the price
// panel, whose viewport and world window stay in force afterwards.
void DrawPanels(Screen& screen, const PlotTables& tables, float vertical_scale, const PanelLayout& layout,
                const std::string& month_line);

// The three footer lines from row 21: the plot's first line with the PlotDate, then the keys.
void PrintFooter(TextConsole& console, const PlotTables& tables, std::string_view first_line);

// Everything in which the two plots differ.
struct PlotKind {
  std::string_view reading_text;
  int weeks;  // asked of the store: the weeks that end with the cursor's week
  // Fills the tables from the weeks read (positions 1..weeks, the first `read.empty` empty).
  void (*gather)(const WeeksRead& read, PlotTables& tables);
  std::string (*month_line)(std::string_view plot_date, const MonthNameTable& names);
  PanelLayout layout;
  void (*footer)(TextConsole& console, const PlotTables& tables);
};

// The one body of both plots: wait screen, the store's weeks, scaling, panels, footer. The
// price panel's viewport and world window stay in force. Returns the entry the reading ended in.
int16_t DrawPlot(const PlotKind& kind, Screen& screen, const DataStore& store, PlotTables& tables,
                 float vertical_scale);

}  // namespace velmorance::plot
