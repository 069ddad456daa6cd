// The hourly listing: every value of the week at the cursor, one column per weekday.
#include "display/listing.h"

#include <array>
#include <string>


namespace velmorance {

namespace {

constexpr const char* kExitHint = "Hit X to eXit       Hit (user key) F1 to choose new display mode";
constexpr const char* kZeroNote = "Zero indicates hours that the NYSE was closed";

// Rows of day-major values: row h holds slot h of Monday to Friday.
void PrintRows(TextConsole& con, Record record, int value_count, int per_day,
               std::string_view picture) {
  const int rows = value_count / 5;
  for (int h = 1; h <= rows; ++h) {
    std::array<float, 5> week{};
    for (int d = 0; d < 5; ++d) week[static_cast<size_t>(d)] = RecordValue(record, h + d * per_day);
    con.PrintUsing(picture, std::span<const float>(week), LineEnding::EndLine);
  }
}

}  // namespace

void HourlyListing(TextConsole& con, DataStore& store) {
  con.ClearScreen();
  std::string status = kExitHint;
  store.OpenCursorYear();
  OpenPair& o = store.open;

  // The value counts follow from the record lengths of the open pair.
  const int price_count = o.PriceRecordLength / 4;
  const int volume_count = (o.VolumeRecordLength - 8) / 4;
  const Record prices = o.price.Read(store.cursor.CurWeek + 1);
  for (int k = 1; k <= price_count; ++k) {
    if (RecordValue(prices, k) == 0.0f) status = kZeroNote;  // closed hours show in prices only
  }
  const Record volumes = o.volume.Read(store.cursor.CurWeek);

  con.PrintText("Opening, then hourly DJIA:", LineEnding::EndLine);
  con.PrintText(kDayHeader, LineEnding::EndLine);
  PrintRows(con, prices, price_count, o.PricesPerDay, kPricePicture);
  con.PrintText("Hourly NYSE VOLUME (1000s):", LineEnding::EndLine);
  con.PrintText(kDayHeader, LineEnding::EndLine);
  PrintRows(con, volumes, volume_count, o.VolumesPerDay, kVolumePicture);
  con.PrintText(status, LineEnding::EndLine);
  con.PrintText(" Data is the week BEFORE Monday, " + RecordWeekDate(volumes), LineEnding::EndLine);
  con.PrintText(" Right and Left arrows, one week forward or backward", LineEnding::EndLine);
  con.PrintText(" Down and Up, four weeks; PageDown and PageUp, one year", LineEnding::EndLine);
}

}  // namespace velmorance
