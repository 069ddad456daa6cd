// What the store answers about weeks: read-only views of week records, and the run of weeks
// that ends at a cursor's week, gathered back across the catalogue's entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace velmorance {

// One week as its two records hold it: the PriceFile's opening and hourly values and the
// VolumeFile's hourly volumes, each day after the other, Monday to Friday, and the WeekDate.
// Both layouts' records hold exactly five days of values, so every day and hour is there.
class WeekView {
 public:
  WeekView() = default;  // holds no week
  WeekView(Record price, Record volume, const LayoutInfo& layout)
      : price_(price.data()),
        volume_(volume),
        prices_per_day_(layout.PricesPerDay),
        volumes_per_day_(layout.VolumesPerDay) {}

  int PricesPerDay() const { return prices_per_day_; }    // 7 or 8: the opening and the hours
  int VolumesPerDay() const { return volumes_per_day_; }  // 6 or 7
  // Day 1..5; hour 1..PricesPerDay() or 1..VolumesPerDay().
  float Price(int day, int hour) const { return Value(price_, (day - 1) * prices_per_day_ + hour); }
  float Volume(int day, int hour) const { return Value(volume_.data(), (day - 1) * volumes_per_day_ + hour); }
  std::string WeekDate() const { return RecordWeekDate(volume_); }

 private:
  static float Value(const uint8_t* values, int k) { return DecodeSingle(values + kValueBytes * (k - 1)); }

  const uint8_t* price_ = nullptr;
  Record volume_;
  int prices_per_day_ = 0;
  int volumes_per_day_ = 0;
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
  friend class DataStore;
  std::unique_ptr<uint8_t[]> bytes_;  // the records, one pass after the other
};

}  // namespace velmorance
