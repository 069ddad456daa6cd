// The year files' records as values and back: a week's PriceFile and VolumeFile records, and a
// pair's two files whole. The one encoding of the format, for every writer of year files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace velmorance {

// One week of a pair: its PriceFile record and its VolumeFile record, decoded.
struct WeekValues {
  std::vector<float> prices;   // 5 x PricesPerDay, day-major (Monday's opening first)
  std::vector<float> volumes;  // 5 x VolumesPerDay, day-major
  std::string week_date;       // the 8 bytes as stored
};

// A week without trading in the layout: every value 0, no WeekDate yet.
WeekValues ClosedWeek(char layout_flag);

// Little-endian IEEE single, byte by byte: the inverse of DecodeSingle.
void EncodeSingle(float value, uint8_t* bytes);

// The 5 x PricesPerDay values of a PriceFile week record, the 5 x VolumesPerDay of a VolumeFile
// record, and both with the WeekDate.
std::vector<float> DecodePrices(Record price_record, char layout_flag);
std::vector<float> DecodeVolumes(Record volume_record, char layout_flag);
WeekValues DecodeWeek(Record price_record, Record volume_record, char layout_flag);

// The PriceFile: record 1 holds the WeekCount (little-endian int16) and zero bytes after it,
// then one record a week. The VolumeFile: one record a week, the WeekDate in its last 8 bytes
// (cut or NUL-padded to 8). Values a week lacks are written as 0, values beyond a record's
// are left out.
std::vector<uint8_t> EncodePriceFile(char layout_flag, std::span<const WeekValues> weeks);
std::vector<uint8_t> EncodeVolumeFile(char layout_flag, std::span<const WeekValues> weeks);

}  // namespace velmorance
