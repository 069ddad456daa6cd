// The store's one query: the run of weeks that ends at a cursor's week.
#include "store/store.h"

#include <algorithm>

#include "base/std_gaps.h"

namespace velmorance {

void DataStore::Rescan(std::string data_path) {
  data_path_ = std::move(data_path);
  CloseAll(open_);
  cursor_ = WeekCursor{};
  read_entry_ = 0;
  catalogue_ = YearCatalogue{};  // a scan that fails leaves no catalogue of the old folder
  catalogue_ = ScanDataPath(data_path_, host_);
}

void DataStore::StartAt(int16_t entry) {
  cursor_ = WeekCursor{entry, static_cast<int16_t>(catalogue_.Weeks(entry))};
  read_entry_ = 0;
}

WeeksRead DataStore::WeeksEndingAt(const WeekCursor& at, int count) const {
  WeeksRead out;
  if (count <= 0) return out;
  // Room for the longest records of every week asked for, not cleared: the records are read
  // into it in place, once, and each view is made as its records come.
  const LayoutInfo longest = InfoForLayout(kLongLayout);
  const size_t room = static_cast<size_t>(count) *
                      static_cast<size_t>(longest.PriceRecordLength + longest.VolumeRecordLength);
  out.bytes_ = MakeUniqueForOverwrite<uint8_t[]>(room);
  const std::span<uint8_t> bytes(out.bytes_.get(), room);
  size_t used = 0;
  out.weeks.resize(static_cast<size_t>(count));  // by position, from 1; the empty ones go at the end
  WeekCursor reading = at;
  int remaining = count;  // the highest position not yet filled
  for (;;) {
    if (reading.CurYear != open_.OpenYear) OpenCurrentYear(open_, catalogue_, reading, data_path_, host_);
    const int last = reading.CurWeek;
    const int first = remaining < last ? last - remaining + 1 : 1;
    const int weeks = std::max(0, last - first + 1);
    const LayoutInfo layout = InfoForLayout(catalogue_[reading.CurYear].Layout);
    const auto price_length = static_cast<size_t>(layout.PriceRecordLength);
    const auto volume_length = static_cast<size_t>(layout.VolumeRecordLength);
    const size_t prices_at = used, volumes_at = used + static_cast<size_t>(weeks) * price_length;
    used = volumes_at + static_cast<size_t>(weeks) * volume_length;
    open_.price.ReadRecordsInto(first + 1, weeks, bytes.subspan(prices_at));  // record 1 holds the WeekCount
    open_.volume.ReadRecordsInto(first, weeks, bytes.subspan(volumes_at));
    for (int w = 0; w < weeks; ++w) {
      const auto i = static_cast<size_t>(w);
      out.weeks[static_cast<size_t>(remaining - weeks + w)] =
          WeekView(bytes.subspan(prices_at + i * price_length, price_length),
                   bytes.subspan(volumes_at + i * volume_length, volume_length), layout);
    }
    out.ended_in = reading.CurYear;
    remaining -= weeks;
    if (remaining <= 0) break;
    // Only the same year (the two parts of 1985) or the year before continues the run.
    if (reading.CurYear > 1 && catalogue_[reading.CurYear].Year - catalogue_[reading.CurYear - 1].Year < 2) {
      reading.CurYear = static_cast<int16_t>(reading.CurYear - 1);
      reading.CurWeek = static_cast<int16_t>(catalogue_.Weeks(reading.CurYear));
      continue;
    }
    out.empty = remaining;
    out.weeks.erase(out.weeks.begin(), out.weeks.begin() + remaining);
    break;
  }
  return out;
}

}  // namespace velmorance
