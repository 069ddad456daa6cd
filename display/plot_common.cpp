/*
 * Draws a finished plot from a PlotKind, which supplies the gather function, layout, month line
 * and footer that differ between plots. DrawPlot runs the sequence: wait screen, store reading,
 * gathering into PlotTables, axis scaling, panels, footer. The tables are the shared state:
 * gathering and scaling write them, while the panels and footer only read them. The price panel is
 * set up last, so its coordinates remain for whatever is laid over the plot.
 */
#include "display/plot_common.h"

#include <cmath>

#include "display/plots.h"

namespace velmorance::plot {

namespace {

constexpr Colour kFrameColour = kCyan;
constexpr Colour kForeground = Colour::kForeground;
constexpr LineStyle kSolid = LineStyle::kSolid;
constexpr LineShape kLine = LineShape::Line, kFilledBox = LineShape::FilledBox;

}  // namespace

// With a scale of 200 / 350, design row 230 becomes 131.43 and so pixel 131; with 1.0 it stays
// 230.
int ScaledY(float vertical_scale, int design_y) {
  const float y = static_cast<float>(design_y) * vertical_scale;
  return static_cast<int>(std::nearbyint(y));
}

void ShowWaitScreen(Screen& screen, std::string_view reading_text) {
  TextConsole& c = screen.console;
  screen.graphics.ResetViewport();  // so that the clear covers the whole screen
  c.ClearScreen();
  c.MoveCursor(10, 10);
  c.PrintText("Please wait . . .", LineEnding::EndLine);
  c.MoveCursor(11, 15);
  c.PrintText(reading_text, LineEnding::EndLine);
}

// Old prices stay in the bar beyond entry 0; a count of 0 is enough to keep DrawPanels from
// reading them. The emptied date makes the slot read as having no data.
void ClearSlots(PlotTables& tables, int count) {
  for (int slot = 1; slot <= count; ++slot) {
    tables.BarTable[static_cast<size_t>(slot)][0] = 0;
    tables.VolumeTable[static_cast<size_t>(slot)] = 0;
    tables.SlotWeekDate[static_cast<size_t>(slot)].clear();
  }
}

std::string LabelPicture(int blanks) { return " #####_-" + std::string(static_cast<size_t>(blanks), ' ') + "-"; }

// Walks back until a non-zero value lands in the last place: 10, 20, 0, 0 becomes 10, 20, 0, 20.
// Entry 0 is never copied, since it holds the slot's count.
void FillLastHour(float* hours, int last) {
  for (int j = last - 1; hours[last] == 0 && j > 0; --j) hours[last] = hours[j];
}

void DrawPanels(Screen& screen, const PlotTables& t, float vs, const PanelLayout& l, const std::string& month_line) {
  TextConsole& c = screen.console;
  GraphicsScreen& g = screen.graphics;

  // Volume panel, its scale in millions of shares on rows 17 to 20.
  c.ClearScreen();
  c.MoveCursor(17, 1);
  const float millions = t.VolumeTop / 1000.0f;
  c.PrintNumber(millions, LineEnding::EndLine);
  c.PrintText(" Mil.", LineEnding::EndLine);
  c.PrintText("shares", LineEnding::EndLine);
  c.PrintText("    0", LineEnding::EndLine);
  g.SetViewport(l.left_px, ScaledY(vs, kVolumeTopY), l.right_px, ScaledY(vs, kVolumeBottomY), std::nullopt, kFrameColour);
  g.SetWorldWindow(1.0f, 0.0f, l.world_right, t.VolumeTop);
  for (int slot = 1; slot <= l.slots; ++slot) {
    const size_t i = static_cast<size_t>(slot);
    // Without bar_needs_volume, a slot that has values but no volume still gets a bar, of zero
    // height.
    const bool drawn = l.bar_needs_volume ? t.VolumeTable[i] > 0 : SlotCount(t.BarTable[i][0]) > 0;
    if (!drawn) continue;
    const float x = static_cast<float>(slot);
    const float x2 = x + 0.75f;
    g.DrawLine(x, t.VolumeTable[i], x2, 0.0f, kFrameColour, kSolid, kFilledBox, Ink::Bar);
  }

  // Price labels on rows 1 to 15, then the month line on row 16.
  c.MoveCursor(1, 1);
  const std::string picture = LabelPicture(l.label_blanks);
  for (int i = 0; i <= 14; ++i) {
    // Each label is computed from the top, not from the one before, so rounding errors do not add
    // up. Top 1000 and step 10 end at 860.
    const float offset = static_cast<float>(i) * t.scale.LabelStep;
    const float label = t.scale.TopLabel - offset;
    c.PrintUsing(picture, {label}, LineEnding::EndLine);
  }
  c.PrintText(month_line, LineEnding::EndLine);

  // Price panel.
  g.SetViewport(l.left_px, ScaledY(vs, kPriceTopY), l.right_px, ScaledY(vs, kPriceBottomY), std::nullopt, kFrameColour);
  g.SetWorldWindow(1.0f, t.scale.WindowBottom, l.world_right, t.scale.TopLabel);
  // Leaving only after the window is set keeps the coordinates valid for an overlay.
  if (!t.PricesPresent) return;  // the plain window 0 to 70 carries no marks
  // The close box reaches this far each way, so it grows with the axis: a step of 70 gives the
  // close plus and minus 10.
  const float half = t.scale.LabelStep / 7.0f;
  for (int slot = 1; slot <= l.slots; ++slot) {
    const auto& bar = t.BarTable[static_cast<size_t>(slot)];
    const int n = SlotCount(bar[0]);
    if (n == 0) continue;
    const float x = static_cast<float>(slot);
    const float x_mark = x + l.mark_width;
    const float close = bar[static_cast<size_t>(n)];
    const float close_hi = close + half;
    const float close_lo = close - half;
    g.DrawLine(x, close_hi, x_mark, close_lo, kFrameColour, kSolid, kFilledBox);
    g.DrawLine(x, bar[1], x_mark, bar[1], kFrameColour, kSolid, kLine);
    // Draws values 2 to n - 1, each tick longer than the last; the first value and the close are
    // already drawn. With n = 5 and 0.1 per value, values 2, 3 and 4 get widths 0.3, 0.4 and 0.5.
    for (int j = 3; j <= n; ++j) {
      const float v = bar[static_cast<size_t>(j - 1)];
      const float width = l.tick_per_value * static_cast<float>(j);
      const float x_tick = x + width;
      g.DrawLine(x, v, x_tick, v, kForeground, kSolid, kLine);
    }
  }
}

void PrintFooter(TextConsole& c, const PlotTables& tables, std::string_view first_line) {
  c.MoveCursor(21, 1);
  c.PrintText(first_line, LineEnding::Stay);
  c.PrintText(tables.PlotDate, LineEnding::EndLine);
  c.PrintText("Hit X to eXit.                        Hit F1 to change display mode.", LineEnding::EndLine);
  c.PrintText("Left/Right = 1 week  -  Up/Down = 4 weeks  -  Page Up/Down = 1 year", LineEnding::EndLine);
}

int16_t DrawPlot(const PlotKind& kind, Screen& screen, const DataStore& store, PlotTables& tables,
                 float vertical_scale) {
  ShowWaitScreen(screen, kind.reading_text);
  const WeeksRead read = store.WeeksEndingAt(store.Cursor(), kind.weeks);
  // Must come before scaling, which works on the filled slots, and before the month line, which
  // needs PlotDate.
  kind.gather(read, tables);
  ScalePlotAxes(tables, kind.layout.slots);
  DrawPanels(screen, tables, vertical_scale, kind.layout, kind.month_line(tables.PlotDate, kMonthNames));
  kind.footer(screen.console, tables);
  return read.ended_in;
}

}  // namespace velmorance::plot
