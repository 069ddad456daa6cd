// Reading a catalogued pair whole.
#include "tools/data/year_pair.h"

#include "store/datafiles.h"

namespace velmorance::datatool {

YearPair ReadPair(const std::string& data_path, const YearEntry& entry, const HostPaths& host) {
  const LayoutInfo info = InfoForLayout(entry.Layout);
  YearPair pair{entry.Year, entry.Layout, {}};
  pair.weeks.resize(static_cast<size_t>(std::max<int>(entry.Weeks, 0)));

  // One file open at a time, as in the program.
  {
    RecordFile prices;
    prices.OpenOrFail(PriceFileName(data_path, entry.Year, entry.Layout), info.PriceRecordLength, host);
    prices.Read(1);  // the header record
    for (WeekValues& week : pair.weeks) {
      const std::vector<uint8_t>& record = prices.ReadNext();
      for (int k = 1; k <= 5 * info.PricesPerDay; ++k) week.prices.push_back(RecordValue(record, k));
    }
  }
  RecordFile volumes;
  volumes.OpenOrFail(VolumeFileName(data_path, entry.Year, entry.Layout), info.VolumeRecordLength, host);
  for (WeekValues& week : pair.weeks) {
    const std::vector<uint8_t>& record = volumes.ReadNext();
    for (int k = 1; k <= 5 * info.VolumesPerDay; ++k) week.volumes.push_back(RecordValue(record, k));
    week.week_date = RecordWeekDate(record);
  }
  return pair;
}

}  // namespace velmorance::datatool
