// The UserFile's values on the price panel: which file week belongs to which plotted week,
// and one small circle per slot. The file is read from its first byte; the caller rewinds it.
#include "overlay/userfile.h"
#include "shell/session.h"

namespace velmorance {

namespace {

constexpr float kMarkerRadius = 0.4f;  // world x units: 4 pixels on the 52-week plot, 3 on the 60-day plot
constexpr float kMarkerOffset = 0.3f;  // the centre stands a little right of the slot's left edge
constexpr int kMarkerColour = 12;
constexpr int kWeekSlots = 52;
constexpr int kDaySlots = 60;

int WeeksOf(const YearCatalogue& c, int entry) { return c[entry].Weeks; }

// Weeks of the entries from..to (none when to < from).
int WeeksBetween(const YearCatalogue& c, int from, int to) {
  int sum = 0;
  for (int e = from; e <= to; ++e) sum += WeeksOf(c, e);
  return sum;
}

void Marker(Session& s, int slot, float value) {
  s.graphics.DrawCircle(static_cast<float>(slot) + kMarkerOffset, value, kMarkerRadius, kMarkerColour);
}

}  // namespace

Alignment AlignUserFile(const Session& s, int back_weeks) {
  const YearCatalogue& c = s.catalogue;
  constexpr Alignment kNoMarker{kWeekSlots + 1, 1};

  // The first plotted week, walked back through every entry (both parts of 1985 included).
  int first_week = s.cursor.CurWeek - back_weeks;
  int first_entry = s.cursor.CurYear;
  while (first_week < 1 && first_entry > 1) {
    --first_entry;
    first_week += WeeksOf(c, first_entry);
  }

  // The file starts at week 1 of the first entry of the alignment year. The dialog opens no
  // file for a year outside the catalogue; should there be none, nothing is marked.
  int a = 0;
  for (int e = 1; e <= c.N(); ++e) {
    if (c[e].Year == s.user.AlignmentYear) {
      a = e;
      break;
    }
  }
  if (a == 0) return kNoMarker;

  if (first_week >= 1) {
    if (c[first_entry].Year >= s.user.AlignmentYear) {
      // The plot starts at or after the file's first week: skip the weeks before it.
      return {1, first_week + WeeksBetween(c, a, first_entry - 1)};
    }
    // The file starts inside (or after) the plot: the weeks up to the end of entry a - 1 come first.
    return {WeeksBetween(c, first_entry, a - 1) - first_week + 2, 1};
  }
  // The plot begins before the first catalogue entry (first_entry is 1).
  if (c[1].Year == s.user.AlignmentYear) return {2 - first_week, 1};
  return kNoMarker;
}

void DrawWeekMarkers(Session& s) {
  const Alignment al = AlignUserFile(s, kWeekSlots - 1);
  const int values_per_week = s.user.UserFileKind == 'D' ? 5 : 1;
  int slot = al.FirstSlot;
  int file_week = 0;
  float value = 0.0f;
  while (!AtEnd(s) && slot <= kWeekSlots) {
    // A daily file's week shows its fifth (Friday) value, or the last one read when the file
    // ends inside the week.
    for (int k = 0; k < values_per_week; ++k) {
      if (!AtEnd(s)) value = NextValue(s);
    }
    ++file_week;
    if (file_week >= al.SkipCount) {
      Marker(s, slot, value);
      ++slot;
    }
  }
}

void DrawDayMarkers(Session& s) {
  const Alignment al = AlignUserFile(s, kDaySlots / 5 - 1);
  const int day_step = s.user.UserFileKind == 'D' ? 1 : 5;
  // The Monday of week slot FirstSlot for a daily file, its Friday for a weekly file.
  int slot = 5 * al.FirstSlot + day_step - 5;
  int read_count = 0;
  while (!AtEnd(s) && slot <= kDaySlots) {
    const float value = NextValue(s);
    read_count += day_step;
    const int file_week = (read_count - 1) / 5 + 1;
    if (file_week >= al.SkipCount) {
      Marker(s, slot, value);
      slot += day_step;
    }
  }
}

}  // namespace velmorance
