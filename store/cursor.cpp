// The WeekCursor's six moves, their carry across catalogue entries, and the one open pair.
#include "store/cursor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "shell/fatal.h"
#include "shell/session.h"
#include "shell/shell.h"

namespace velmorance {

namespace {

// Our own wording: where to turn for help and for further years of data.
constexpr std::array<std::string_view, 3> kContactBlock = {
    "Questions, problems, other data: see the README file of this program.",
    "It describes the year-file format, so further years can be added",
    "by putting their DJ and VOL files on the data path.",
};

int WeeksOf(const Session& s, int entry) { return s.catalogue[entry].Weeks; }

// A week number always lies within 1..Weeks, so it fits the cursor's 16 bits.
int16_t Week16(int w) { return static_cast<int16_t>(w); }


}  // namespace

void OpenCurrentYear(Session& s) {
  OpenPair& o = s.open;
  o.price.Close();
  o.volume.Close();
  o.OpenYear = 0;

  const YearEntry& entry = s.catalogue[s.cursor.CurYear];
  o.OpenYearNumber = entry.Year;
  o.YearDigits = YearDigits(entry.Year);
  const LayoutInfo info = InfoForLayout(entry.Layout);
  o.PriceRecordLength = info.price_record_length;
  o.VolumeRecordLength = info.volume_record_length;
  o.PricesPerDay = info.prices_per_day;
  o.VolumesPerDay = info.volumes_per_day;
  o.FileSuffix = info.file_suffix;

  o.price.OpenOrFail(PriceFileName(s.DataPath, entry.Year, entry.Layout), o.PriceRecordLength, s.env);
  try {
    o.volume.OpenOrFail(VolumeFileName(s.DataPath, entry.Year, entry.Layout), o.VolumeRecordLength, s.env);
  } catch (const FatalError&) {
    o.price.Close();  // never half a pair open
    throw;
  }
  o.OpenYear = s.cursor.CurYear;
}

void MoveWeeks(Session& s, int16_t delta) {
  WeekCursor& c = s.cursor;
  const int target = c.CurWeek + delta;
  // Saturated to 16 bits; only a year file of more than 32000 weeks could reach the limits.
  const int16_t target_week = static_cast<int16_t>(std::clamp(target, -32768, 32767));
  if (delta < 0) {
    if (target > 0) {
      c.CurWeek = target_week;
    } else {
      StepBackAcrossYear(s, target_week);
    }
  } else if (delta > 0) {
    if (target <= WeeksOf(s, c.CurYear)) {
      c.CurWeek = target_week;
    } else {
      StepForwardAcrossYear(s, target_week);
    }
  }
  ShowDisplay(s);
}

void StepBackAcrossYear(Session& s, int16_t target_week) {
  WeekCursor& c = s.cursor;
  const int p = c.CurYear - 1;
  if (p < 1) {
    c.CurWeek = 1;
    s.console.PrintLines({"", "No data for year prior to present display is in the active drive.", ""});
    if (s.open.OpenYearNumber == 82) {
      s.console.PrintLines({"No data prior to May, 1982 is presently available."});
    } else {
      s.console.PrintLines(kContactBlock);
      s.console.PrintLines({"", "For hourly DJIA data back to May 1982.", ""});
    }
    s.console.PrintLines({"Hit any key to continue."});
    s.console.WaitKey();
    return;
  }
  c.CurYear = static_cast<int16_t>(p);
  int w = target_week + WeeksOf(s, p);
  // A one-year move passes wholly through a short part of 1985. The test reads the year whose
  // files are open, which after a plot can be an earlier entry than CurYear.
  const int16_t open_year = s.open.OpenYearNumber;
  if (w < 1 && (open_year == 85 || open_year == 86) && c.CurYear > 1) {
    c.CurYear = static_cast<int16_t>(c.CurYear - 1);
    w += WeeksOf(s, c.CurYear);
  }
  if (w < 1) w = 1;
  c.CurWeek = Week16(w);
}

void StepForwardAcrossYear(Session& s, int16_t target_week) {
  WeekCursor& c = s.cursor;
  const int n = s.catalogue.N();
  if (c.CurYear + 1 > n) {
    c.CurWeek = Week16(WeeksOf(s, c.CurYear));
    s.console.PrintLines({"", "No data following the next display is in the active drive.", ""});
    s.console.PrintLines(kContactBlock);
    s.console.PrintLines({"", "For hourly DJIA data up to the present time.", "", "Hit any key to continue."});
    s.console.WaitKey();
    return;
  }
  int w = target_week - WeeksOf(s, c.CurYear);
  c.CurYear = static_cast<int16_t>(c.CurYear + 1);
  const int16_t open_year = s.open.OpenYearNumber;
  if (w > WeeksOf(s, c.CurYear) && (open_year == 84 || open_year == 85) && n > c.CurYear) {
    w -= WeeksOf(s, c.CurYear);
    c.CurYear = static_cast<int16_t>(c.CurYear + 1);
  }
  if (w > WeeksOf(s, c.CurYear)) w = WeeksOf(s, c.CurYear);
  c.CurWeek = Week16(w);
}

}  // namespace velmorance
