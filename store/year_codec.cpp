// The year files' records as values and back.
#include "store/year_codec.h"

#include <algorithm>
#include <cstring>

#include "base/std_gaps.h"

namespace velmorance {

namespace {

// RecordValue checks no bounds, so the record must hold at least 4 * count bytes: 140 for the
// short layout's 35 prices.
std::vector<float> DecodeValues(Record record, int count) {
  std::vector<float> values;
  values.reserve(static_cast<size_t>(count));
  for (int k = 1; k <= count; ++k) values.push_back(RecordValue(record, k));
  return values;
}

// Stops at the shorter of count and the vector and leaves the rest of the record untouched; both
// callers pass zeroed bytes, which is how missing values come out as 0.
void EncodeValues(const std::vector<float>& values, size_t count, uint8_t* record) {
  for (size_t k = 0; k < count && k < values.size(); ++k) EncodeSingle(values[k], record + kValueBytes * k);
}

}  // namespace

WeekValues ClosedWeek(char layout_flag) {
  const LayoutInfo info = InfoForLayout(layout_flag);
  WeekValues week;
  // Both vectors get their full length, 40 prices and 35 volumes in the long layout, so each day
  // and hour can be set by index.
  week.prices.assign(static_cast<size_t>(kDaysPerWeek * info.PricesPerDay), 0.0f);
  week.volumes.assign(static_cast<size_t>(kDaysPerWeek * info.VolumesPerDay), 0.0f);
  return week;
}

void EncodeSingle(float value, uint8_t* bytes) {
  const uint32_t bits = BitCast<uint32_t>(value);
  // The cast keeps the low 8 bits of each shift: 1.0f has the bits 0x3F800000 and is stored as 00
  // 00 80 3F.
  for (int i = 0; i < kValueBytes; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::vector<float> DecodePrices(Record price_record, char layout_flag) {
  return DecodeValues(price_record, kDaysPerWeek * InfoForLayout(layout_flag).PricesPerDay);
}

std::vector<float> DecodeVolumes(Record volume_record, char layout_flag) {
  return DecodeValues(volume_record, kDaysPerWeek * InfoForLayout(layout_flag).VolumesPerDay);
}

WeekValues DecodeWeek(Record price_record, Record volume_record, char layout_flag) {
  return WeekValues{DecodePrices(price_record, layout_flag), DecodeVolumes(volume_record, layout_flag),
                    RecordWeekDate(volume_record)};
}

std::vector<uint8_t> EncodePriceFile(char layout_flag, std::span<const WeekValues> weeks) {
  const LayoutInfo info = InfoForLayout(layout_flag);
  const size_t length = static_cast<size_t>(info.PriceRecordLength);
  const size_t values = static_cast<size_t>(kDaysPerWeek * info.PricesPerDay);
  // The extra record is the one for the count, so week w (from 0) starts at length * (w + 1): with
  // 160-byte records, the third week lies at byte 480.
  std::vector<uint8_t> bytes(length * (weeks.size() + 1), 0);
  const uint16_t count = static_cast<uint16_t>(weeks.size());
  bytes[0] = static_cast<uint8_t>(count);
  bytes[1] = static_cast<uint8_t>(count >> 8);
  for (size_t w = 0; w < weeks.size(); ++w) EncodeValues(weeks[w].prices, values, &bytes[length * (w + 1)]);
  return bytes;
}

std::vector<uint8_t> EncodeVolumeFile(char layout_flag, std::span<const WeekValues> weeks) {
  const LayoutInfo info = InfoForLayout(layout_flag);
  const size_t length = static_cast<size_t>(info.VolumeRecordLength);
  const size_t values = static_cast<size_t>(kDaysPerWeek * info.VolumesPerDay);
  std::vector<uint8_t> bytes(length * weeks.size(), 0);
  for (size_t w = 0; w < weeks.size(); ++w) {
    uint8_t* record = &bytes[length * w];
    EncodeValues(weeks[w].volumes, values, record);
    const std::string& date = weeks[w].week_date;
    // In a 128-byte record the date goes to offset 120, right after the 30 volumes. The min keeps
    // a long date from running into the next record.
    std::memcpy(record + length - kWeekDateBytes, date.data(), std::min<size_t>(date.size(), kWeekDateBytes));
  }
  return bytes;
}

}  // namespace velmorance
