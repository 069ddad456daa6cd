// The WeekCursor's six moves, their carry across catalogue entries, and the one open pair.
#include "store/cursor.h"

namespace velmorance {

namespace {

// A week number always lies within 1..Weeks, so it fits the cursor's 16 bits.
int16_t Week16(int w) { return static_cast<int16_t>(w); }

}  // namespace

void OpenCurrentYear(OpenPair& o, const YearCatalogue& catalogue, const WeekCursor& cursor,
                     const std::string& data_path, const HostPaths& host) {
  o.price.Swap(o.kept_price);
  o.volume.Swap(o.kept_volume);
  o.OpenYear = 0;

  const YearEntry& entry = catalogue[cursor.CurYear];
  const LayoutInfo info = InfoForLayout(entry.Layout);

  const std::string price_name = PriceFileName(data_path, entry.Year, entry.Layout);
  const std::string volume_name = VolumeFileName(data_path, entry.Year, entry.Layout);
  try {
    if (!o.price.StillOpenAs(price_name, info.PriceRecordLength, host)) {
      o.price.OpenOrFail(price_name, info.PriceRecordLength, host);
    }
    if (!o.volume.StillOpenAs(volume_name, info.VolumeRecordLength, host)) {
      o.volume.OpenOrFail(volume_name, info.VolumeRecordLength, host);
    }
  } catch (const StoreError&) {
    o.price.Close();  // never half a pair open
    o.volume.Close();
    throw;
  }
  o.OpenYear = cursor.CurYear;
}

void CloseAll(OpenPair& o) {
  o.OpenYear = 0;
  o.price.Close();
  o.volume.Close();
  o.kept_price.Close();
  o.kept_volume.Close();
}

MoveOutcome MoveWeeks(WeekCursor& c, const YearCatalogue& catalogue, int16_t open_year_number, int delta) {
  // May be zero, negative or beyond the last week; the carries need that exact value to work out
  // the remainder.
  const int target = c.CurWeek + delta;
  if (delta < 0) {
    if (target > 0) {
      c.CurWeek = Week16(target);
      return MoveOutcome::Moved;
    }
    return StepBackAcrossYear(c, catalogue, open_year_number, target);
  }
  if (delta > 0) {
    if (target <= catalogue.Weeks(c.CurYear)) {
      c.CurWeek = Week16(target);
      return MoveOutcome::Moved;
    }
    return StepForwardAcrossYear(c, catalogue, open_year_number, target);
  }
  return MoveOutcome::Moved;
}

MoveOutcome StepBackAcrossYear(WeekCursor& c, const YearCatalogue& catalogue, int16_t open_year_number,
                               int target_week) {
  const int p = c.CurYear - 1;
  if (p < 1) {
    c.CurWeek = 1;
    return MoveOutcome::BeforeFirstYear;
  }
  c.CurYear = static_cast<int16_t>(p);
  // Target 0 means the last week of the entry before. From week 3, a move of -4 gives -1, which in
  // a 52-week entry becomes week 51.
  int w = target_week + catalogue.Weeks(p);
  // A one-year move passes wholly through a short part of 1985. The test reads the year whose
  // files are open, which after a plot can be an earlier entry than CurYear.
  if (w < 1 && (open_year_number == 85 || open_year_number == 86) && c.CurYear > 1) {
    // If the later part of 1985 had 30 weeks and the earlier 22, week 10 of 1986 less 52 gives
    // -42, then -12, then week 10 of the earlier part.
    c.CurYear = static_cast<int16_t>(c.CurYear - 1);
    w += catalogue.Weeks(c.CurYear);
  }
  if (w < 1) w = 1;
  c.CurWeek = Week16(w);
  return MoveOutcome::Moved;
}

MoveOutcome StepForwardAcrossYear(WeekCursor& c, const YearCatalogue& catalogue, int16_t open_year_number,
                                  int target_week) {
  const int n = catalogue.N();
  if (c.CurYear + 1 > n) {
    c.CurWeek = Week16(catalogue.Weeks(c.CurYear));
    return MoveOutcome::AfterLastYear;
  }
  // Must be taken before CurYear changes, as it needs the length of the entry being left: week 50
  // of 52 plus 4 is 54, so week 2 of the next.
  int w = target_week - catalogue.Weeks(c.CurYear);
  c.CurYear = static_cast<int16_t>(c.CurYear + 1);
  if (w > catalogue.Weeks(c.CurYear) && (open_year_number == 84 || open_year_number == 85) && n > c.CurYear) {
    w -= catalogue.Weeks(c.CurYear);
    c.CurYear = static_cast<int16_t>(c.CurYear + 1);
  }
  // The remainder is never more than delta, so this matters only when the entry reached is shorter
  // than what is left of the move: 52 weeks into a 40-week entry end on week 40.
  if (w > catalogue.Weeks(c.CurYear)) w = catalogue.Weeks(c.CurYear);
  c.CurWeek = Week16(w);
  return MoveOutcome::Moved;
}

}  // namespace velmorance
