// The UserFile's values on the price panel: which file week belongs to which plotted week,
// and one small circle per slot. The file is read from its first byte; the caller rewinds it.
#include <algorithm>
#include <optional>

#include "overlay/userfile.h"

namespace velmorance {

namespace {

constexpr float kMarkerRadius = 0.4f;  // world x units: 4 pixels on the 52-week plot, 3 on the 60-day plot
constexpr float kMarkerOffset = 0.3f;  // the centre stands a little right of the slot's left edge
constexpr Colour kMarkerColour = kLightRed;

// Weeks of the entries from..to (none when to < from).
int WeeksBetween(const YearCatalogue& c, int from, int to) {
  int sum = 0;
  for (int e = from; e <= to; ++e) sum += c.Weeks(e);
  return sum;
}

void Marker(GraphicsScreen& graphics, int slot, float value) {
  graphics.DrawCircle(static_cast<float>(slot) + kMarkerOffset, value, kMarkerRadius, kMarkerColour, Ink::Marker);
}

}  // namespace

Alignment AlignUserFile(const YearCatalogue& c, const WeekCursor& cursor, int16_t alignment_year,
                        int back_weeks) {
  const Alignment no_marker{back_weeks + 2, 1};  // the week after the plot's newest

  // The first plotted week, walked back through every entry (both parts of 1985 included).
  int first_week = cursor.CurWeek - back_weeks;
  int first_entry = cursor.CurYear;
  while (first_week < 1 && first_entry > 1) {
    --first_entry;
    first_week += c.Weeks(first_entry);
  }

  // The file starts at week 1 of the first entry of the alignment year. The dialog opens no
  // file for a year outside the catalogue; should there be none, nothing is marked.
  const int a = c.EntryOfYear(alignment_year);
  if (a == 0) return no_marker;

  if (first_week >= 1) {
    if (c[first_entry].Year >= alignment_year) {
      // The plot starts at or after the file's first week: skip the weeks before it.
      return {1, first_week + WeeksBetween(c, a, first_entry - 1)};
    }
    // The file starts inside (or after) the plot: the weeks up to the end of entry a - 1 come first.
    return {WeeksBetween(c, first_entry, a - 1) - first_week + 2, 1};
  }
  // The plot begins before the first catalogue entry (first_entry is 1).
  if (c[1].Year == alignment_year) return {2 - first_week, 1};
  return no_marker;
}

namespace {

// The file's value for each week slot from the alignment on, in slot order: mark(slot, value).
template <typename Mark>
void WalkWeekMarks(UserFileState& user, const YearCatalogue& catalogue, const WeekCursor& cursor, int slots, Mark mark) {
  const Alignment al = AlignUserFile(catalogue, cursor, user.AlignmentYear, slots - 1);
  if (al.FirstSlot > slots) return;  // nothing of the file falls on the plot: nothing is read
  const int values_per_week = user.Kind == UserFileKind::Daily ? kDaysPerWeek : 1;
  // The file weeks before SkipCount are not shown; their values are passed over at once.
  user.file.SkipValues(static_cast<size_t>(std::max(al.SkipCount - 1, 0) * values_per_week));
  int slot = al.FirstSlot;
  float value = 0.0f;
  while (!AtEnd(user) && slot <= slots) {
    // A daily file's week shows its fifth (Friday) value, or the last one read when the file
    // ends inside the week.
    for (int k = 0; k < values_per_week; ++k) {
      if (!AtEnd(user)) value = NextValue(user);
    }
    mark(slot, value);
    ++slot;
  }
}

// The same for day slots: a daily file's value on each day, a weekly file's on each Friday.
template <typename Mark>
void WalkDayMarks(UserFileState& user, const YearCatalogue& catalogue, const WeekCursor& cursor, int slots, Mark mark) {
  const Alignment al = AlignUserFile(catalogue, cursor, user.AlignmentYear, slots / kDaysPerWeek - 1);
  const int day_step = user.Kind == UserFileKind::Daily ? 1 : kDaysPerWeek;
  // The Monday of week slot FirstSlot for a daily file, its Friday for a weekly file.
  int slot = kDaysPerWeek * al.FirstSlot + day_step - kDaysPerWeek;
  if (slot > slots) return;  // nothing of the file falls on the plot: nothing is read
  // The file weeks before SkipCount are not shown; their values are passed over at once.
  user.file.SkipValues(static_cast<size_t>(std::max(al.SkipCount - 1, 0) * (kDaysPerWeek / day_step)));
  while (!AtEnd(user) && slot <= slots) {
    mark(slot, NextValue(user));
    slot += day_step;
  }
}

}  // namespace

void DrawWeekMarkers(GraphicsScreen& graphics, UserFileState& user, const YearCatalogue& catalogue,
                     const WeekCursor& cursor, int slots) {
  WalkWeekMarks(user, catalogue, cursor, slots, [&](int slot, float value) { Marker(graphics, slot, value); });
}

void DrawDayMarkers(GraphicsScreen& graphics, UserFileState& user, const YearCatalogue& catalogue,
                    const WeekCursor& cursor, int slots) {
  WalkDayMarks(user, catalogue, cursor, slots, [&](int slot, float value) { Marker(graphics, slot, value); });
}

std::optional<float> MarkedValue(UserFileState& user, const DataStore& store, const DisplayKind& shown, int slot) {
  if (!user.UserFileOpen || !shown.overlay) return std::nullopt;
  std::optional<float> found;
  auto keep = [&](int s, float value) {
    if (s == slot) found = value;
  };
  switch (shown.slot_kind) {
    case SlotKind::Week: WalkWeekMarks(user, store.Catalogue(), store.Cursor(), shown.slots, keep); break;
    case SlotKind::Day: WalkDayMarks(user, store.Catalogue(), store.Cursor(), shown.slots, keep); break;
    case SlotKind::None: break;
  }
  Rewind(user);
  return found;
}

}  // namespace velmorance
