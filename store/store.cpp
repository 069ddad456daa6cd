// The store's one query: the run of weeks that ends at a cursor's week.
#include "store/store.h"

#include <algorithm>

namespace velmorance {

namespace {

// Where one pass's records lie in the answer's bytes, until the views are made.
struct Pass {
  size_t price_at, volume_at;
  int weeks;
  LayoutInfo layout;
};

}  // namespace

WeeksRead DataStore::WeeksEndingAt(const WeekCursor& at, int count) const {
  WeeksRead out;
  std::vector<Pass> passes;
  WeekCursor reading = at;
  int remaining = count;  // the highest position not yet filled
  for (;;) {
    if (reading.CurYear != open.OpenYear) OpenCurrentYear(open, catalogue, reading, DataPath, host);
    const int last = reading.CurWeek;
    const int first = remaining < last ? last - remaining + 1 : 1;
    const int weeks = std::max(0, last - first + 1);
    const RecordRange prices = open.price.ReadRecords(first + 1, weeks);  // record 1 holds the WeekCount
    Pass pass{out.bytes_.size(), 0, weeks, InfoForLayout(catalogue[reading.CurYear].Layout)};
    out.bytes_.insert(out.bytes_.end(), prices.bytes.begin(), prices.bytes.end());
    const RecordRange volumes = open.volume.ReadRecords(first, weeks);
    pass.volume_at = out.bytes_.size();
    out.bytes_.insert(out.bytes_.end(), volumes.bytes.begin(), volumes.bytes.end());
    passes.push_back(pass);
    out.ended_in = reading.CurYear;
    remaining -= weeks;
    if (remaining <= 0) break;
    // Only the same year (the two parts of 1985) or the year before continues the run.
    if (reading.CurYear > 1 && catalogue[reading.CurYear].Year - catalogue[reading.CurYear - 1].Year < 2) {
      reading.CurYear = static_cast<int16_t>(reading.CurYear - 1);
      reading.CurWeek = static_cast<int16_t>(catalogue.Weeks(reading.CurYear));
      continue;
    }
    out.empty = remaining;
    break;
  }

  // The views, oldest first, once the bytes no longer move.
  const std::span<const uint8_t> bytes(out.bytes_);
  out.weeks.reserve(static_cast<size_t>(count - out.empty));
  for (auto p = passes.rbegin(); p != passes.rend(); ++p) {
    const auto price_length = static_cast<size_t>(p->layout.PriceRecordLength);
    const auto volume_length = static_cast<size_t>(p->layout.VolumeRecordLength);
    for (size_t w = 0; w < static_cast<size_t>(p->weeks); ++w) {
      out.weeks.emplace_back(bytes.subspan(p->price_at + w * price_length, price_length),
                             bytes.subspan(p->volume_at + w * volume_length, volume_length), p->layout);
    }
  }
  return out;
}

}  // namespace velmorance
