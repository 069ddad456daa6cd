// Reading a catalogued pair whole.
#include "tools/data/year_pair.h"

#include "store/datafiles.h"
#include "store/year_codec.h"

namespace velmorance::datatool {

// Reads the price file and then the volume file of one pair and joins them by week index, decoding
// each record by the entry's layout. The vector is sized first, and its size sets how many records
// are asked for.
YearPair ReadPair(const std::string& data_path, const YearEntry& entry, const HostPaths& host) {
  const LayoutInfo info = InfoForLayout(entry.Layout);
  YearPair pair{entry.Year, entry.Layout, {}};
  // A negative week count becomes 0, as the cast to size_t would turn it into a huge size.
  pair.weeks.resize(static_cast<size_t>(std::max<int>(entry.Weeks, 0)));

  // One file open at a time, as in the program.
  {
    RecordFile prices;
    prices.OpenOrFail(PriceFileName(data_path, entry.Year, entry.Layout), info.PriceRecordLength, host);
    const RecordRange records = prices.ReadRecords(2, static_cast<int>(pair.weeks.size()));  // after the header
    for (size_t w = 0; w < pair.weeks.size(); ++w) {
      pair.weeks[w].prices = DecodePrices(records[static_cast<int>(w)], entry.Layout);
    }
  }
  RecordFile volumes;
  volumes.OpenOrFail(VolumeFileName(data_path, entry.Year, entry.Layout), info.VolumeRecordLength, host);
  // Volumes have no header record: week 1 is record 1 here but record 2 among the prices.
  const RecordRange records = volumes.ReadRecords(1, static_cast<int>(pair.weeks.size()));
  for (size_t w = 0; w < pair.weeks.size(); ++w) {
    const Record record = records[static_cast<int>(w)];
    pair.weeks[w].volumes = DecodeVolumes(record, entry.Layout);
    pair.weeks[w].week_date = RecordWeekDate(record);
  }
  return pair;
}

}  // namespace velmorance::datatool
