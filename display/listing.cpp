// The hourly listing: every value of the week at the cursor, one column per weekday.
#include "display/listing.h"

#include <array>
#include <string>

namespace velmorance {

namespace {

constexpr const char* kExitHint = "Hit X to eXit       Hit (user key) F1 to choose new display mode";
constexpr const char* kZeroNote = "Zero indicates hours that the NYSE was closed";

// Rows of the week's values: row h holds hour h of Monday to Friday.
void PrintRows(TextConsole& con, int hours, float (WeekView::*value)(int day, int hour) const, const WeekView& week,
               std::string_view picture) {
  for (int h = 1; h <= hours; ++h) {
    std::array<float, kDaysPerWeek> days{};
    for (int d = 0; d < kDaysPerWeek; ++d) days[static_cast<size_t>(d)] = (week.*value)(d + 1, h);
    con.PrintUsing(picture, std::span<const float>(days), LineEnding::EndLine);
  }
}

}  // namespace

int16_t HourlyListing(TextConsole& con, const DataStore& store) {
  con.ClearScreen();
  std::string status = kExitHint;
  const WeeksRead read = store.WeeksEndingAt(store.Cursor(), 1);
  const WeekView& week = read.weeks.back();
  for (int d = 1; d <= kDaysPerWeek; ++d) {
    for (int h = 1; h <= week.PricesPerDay(); ++h) {
      if (week.Price(d, h) == 0.0f) status = kZeroNote;  // closed hours show in prices only
    }
  }

  con.PrintText("Opening, then hourly DJIA:", LineEnding::EndLine);
  con.PrintText(kDayHeader, LineEnding::EndLine);
  PrintRows(con, week.PricesPerDay(), &WeekView::Price, week, kPricePicture);
  con.PrintText("Hourly NYSE VOLUME (1000s):", LineEnding::EndLine);
  con.PrintText(kDayHeader, LineEnding::EndLine);
  PrintRows(con, week.VolumesPerDay(), &WeekView::Volume, week, kVolumePicture);
  con.PrintText(status, LineEnding::EndLine);
  con.PrintText(" Data is the week BEFORE Monday, " + week.WeekDate(), LineEnding::EndLine);
  con.PrintText(" Right and Left arrows, one week forward or backward", LineEnding::EndLine);
  con.PrintText(" Down and Up, four weeks; PageDown and PageUp, one year", LineEnding::EndLine);
  return read.ended_in;
}

}  // namespace velmorance
