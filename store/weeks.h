// What the store answers about weeks: read-only views of week records, and the run of weeks
// that ends at a cursor's week, gathered back across the catalogue's entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace velmorance {

// One week as its two records hold it: the PriceFile's opening and hourly values and the
// VolumeFile's hourly volumes, each day after the other, Monday to Friday, and the WeekDate.
class WeekView {
 public:
  WeekView(Record price, Record volume, const LayoutInfo& layout)
      : price_(price), volume_(volume), prices_per_day_(layout.PricesPerDay), volumes_per_day_(layout.VolumesPerDay) {}

  int PricesPerDay() const { return prices_per_day_; }    // 7 or 8: the opening and the hours
  int VolumesPerDay() const { return volumes_per_day_; }  // 6 or 7
  // Day 1..5, hour from 1; a value the record does not hold reads as 0.
  float Price(int day, int hour) const { return ValueAt(price_, ValueCount(price_, 0), (day - 1) * prices_per_day_ + hour); }
  float Volume(int day, int hour) const {
    return ValueAt(volume_, ValueCount(volume_, 8), (day - 1) * volumes_per_day_ + hour);
  }
  std::string WeekDate() const { return RecordWeekDate(volume_); }

 private:
  static int ValueCount(Record r, int tail) { return (static_cast<int>(r.size()) - tail) / 4; }
  static float ValueAt(Record r, int count, int k) { return k >= 1 && k <= count ? RecordValue(r, k) : 0.0f; }

  Record price_;
  Record volume_;
  int prices_per_day_;
  int volumes_per_day_;
};

// The answer of DataStore::WeeksEndingAt: the weeks found, oldest first, filling the newest
// positions of those asked for. It owns the bytes its views show, so it stays valid whatever
// the store reads afterwards; it cannot be copied (its views point into it), only moved.
struct WeeksRead {
  WeeksRead() = default;
  WeeksRead(WeeksRead&&) = default;
  WeeksRead& operator=(WeeksRead&&) = default;
  WeeksRead(const WeeksRead&) = delete;
  WeeksRead& operator=(const WeeksRead&) = delete;

  std::vector<WeekView> weeks;  // weeks[i] is position empty + 1 + i; the last is the cursor's week
  int empty = 0;                // how many of the oldest positions no data could fill
  int16_t ended_in = 0;         // the catalogue entry the reading ended in (the earliest read)

 private:
  friend struct DataStore;
  std::vector<uint8_t> bytes_;  // the records, one pass after the other
};

}  // namespace velmorance
